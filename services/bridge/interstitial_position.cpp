/*
 * Maps each screen-flow position to a fixed string, which the bridge writes to its log when an
 * interstitial is requested.
 */
#include "services/bridge/interstitial_position.h"

const char* InterstitialPositionName(InterstitialPosition position) {
  switch (position) {
    case InterstitialPosition::LoadLevel:
      return "LoadLevel";
    case InterstitialPosition::NextButtonClick:
      return "NextButtonClick";
    case InterstitialPosition::ShowWinPopup:
      return "ShowWinPopup";
    case InterstitialPosition::BackButtonClick:
      return "BackButtonClick";
    case InterstitialPosition::BackToMainMenu:
      return "BackToMainMenu";
    case InterstitialPosition::ShowLosePopup:
      return "ShowLosePopup";
  }
  // Reached only for a value outside the enumerators, such as a cast from 9, so callers still get
  // a printable string.
  return "InterstitialPosition";
}
