#include "ui/rate/rate_popup.h"

#include "engine/tween/tweens.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"
#include "ui/rate/rate_controller.h"

void RatePopup::Reflect(eng::Fields<RatePopup>& f) {
  f.Add("container", &RatePopup::container).Required();
  f.Method("OnOpen", &RatePopup::OnOpen);
  f.Method("OnClose", &RatePopup::OnClose);
  f.Method("OnRateButtonClick", &RatePopup::OnRateButtonClick);
  f.Method("Show", &RatePopup::Show);
}

void RatePopup::OnOpen() {
  gameObject()->SetActive(true);
  if (container) {
    eng::Tweens::Of(scene())
        .Scale(container->transform(), 1.0f, kPopTime)
        .SetEase(eng::Ease::OutBack);
  }
  if (UIController::instance) UIController::instance->FadeInPanel();
}

void RatePopup::OnClose() {
  if (UIController::instance) UIController::instance->FadeOutPanel();
  if (container) {
    // A pop still under way would grow the closed box again.
    eng::Tweens::Of(scene()).Kill(container->transform());
    container->transform()->SetLocalScale({0, 0, 0});
  }
  gameObject()->SetActive(false);
}

void RatePopup::OnRateButtonClick() {
  // Stored before the store page opens: leaving the game there must not ask again.
  RateController::SetHasRate(true);
  if (Bridge* bridge = Bridge::instance()) bridge->OpenRate();
  OnClose();
}

void RatePopup::Show() {
  OnOpen();
}
