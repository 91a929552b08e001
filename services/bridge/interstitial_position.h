#pragma once

#include <cstdint>

/// The places of the screen flow that ask for an interstitial.
enum class InterstitialPosition : int32_t {
  LoadLevel = 0,        ///< a level button of the level list
  NextButtonClick = 1,  ///< replay and next of the popups
  ShowWinPopup = 2,     ///< the win sequence
  BackButtonClick = 3,  ///< the level-list buttons of the play and home screens
  BackToMainMenu = 4,   ///< the popups' home buttons, the level list's back button
  ShowLosePopup = 5,    ///< the lose sequence
};

/// The enumerator's own name, "ShowWinPopup".
const char* InterstitialPositionName(InterstitialPosition position);
