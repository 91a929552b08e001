// The phone's back button (Escape on the desktop): it acts on what is in front, the way the
// screen's own back or close button would, and ends the game only from the title screen.
// Overlays over the game (a full-screen ad, the desktop's share dialog) take the press first.

#include "engine/platform/input.h"
#include "engine/platform/quit_request.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/list_level.h"
#include "ui/popups/ending_card.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/rate/loading_ads_popup.h"
#include "ui/rate/rate_controller.h"
#include "ui/rate/rate_popup.h"

namespace {

bool Shown(const eng::Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

}  // namespace

void UIController::LateUpdate() {
  if (!eng::Input::GetBackButtonDown()) return;
  eng::Input::ConsumeBack();
  OnBackButton();
}

void UIController::OnBackButton() {
  // A screen change is on its way: the screen in front is about to go.
  if (screenChangesCovering_ > 0) return;
  if (Shown(loadingAdsPopup.get())) {
    loadingAdsPopup->OnClose();
    return;
  }
  RatePopup* rate = RateController::instance ? RateController::instance->ratePopup.get() : nullptr;
  if (Shown(rate)) {
    rate->OnClose();
    return;
  }
  if (Shown(endingCard.get())) {
    endingCard->OnClose();
    return;
  }
  // The result popups have no close: their home button is the way back (to the level list).
  if (Shown(winPopup.get())) {
    winPopup->OnClickHome();
    return;
  }
  if (Shown(losePopup.get())) {
    losePopup->OnClickHome();
    return;
  }
  if (Shown(gamePlay.get())) {
    gamePlay->OnClickSelectLevel();  // only while the level is played, as its button
    return;
  }
  if (listLevel && listLevel->container && listLevel->container->activeInHierarchy()) {
    listLevel->OnClickBackToHome();
    return;
  }
  if (Shown(home.get())) eng::QuitRequest::Ask();
}
