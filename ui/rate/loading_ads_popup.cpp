/*
 * Runs a wait for a rewarded video as a repeating check plus a delayed close. AskForRewardedVideo
 * enters through WaitForVideo, which opens the popup and parks the reward in pendingReward_. From
 * there either a check finds a video and CloseRoutine passes the reward to the bridge, or the
 * checks run out and the reward is dropped.
 */
#include "ui/rate/loading_ads_popup.h"

#include "engine/core/check.h"
#include "engine/time/routines.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"

void LoadingAdsPopup::Reflect(eng::Fields<LoadingAdsPopup>& f) {
  f.Add("Loadding", &LoadingAdsPopup::Loadding).Required();
  f.Add("Novideo", &LoadingAdsPopup::Novideo).Required();
  f.Method("OnOpen", &LoadingAdsPopup::OnOpen);
  f.Method("OnClose", &LoadingAdsPopup::OnClose);
  f.Method("OnNovideoAvailible", &LoadingAdsPopup::OnNovideoAvailible);
  f.Method("CheckVideoAds", &LoadingAdsPopup::CheckVideoAds);
}

void AskForRewardedVideo(std::function<void()> reward) {
  Bridge* bridge = Bridge::instance();
  ENG_GUARD(bridge);
  UIController* ui = UIController::instance;
  if (ui && ui->loadingAdsPopup && !bridge->isAvailableVideoAds()) {
    ui->loadingAdsPopup->WaitForVideo(std::move(reward));
    return;
  }
  bridge->ShowReward(std::move(reward));
}

void LoadingAdsPopup::WaitForVideo(std::function<void()> reward) {
  OnOpen();
  // OnOpen has to run first, as it sets isOpen; it returns early when a video is ready.
  if (isOpen) pendingReward_ = std::move(reward);
}

void LoadingAdsPopup::OnOpen() {
  Bridge* bridge = Bridge::instance();
  if (bridge && bridge->isAvailableVideoAds()) return;
  gameObject()->SetActive(true);
  countCheck = 0;
  isOpen = true;
  StartChecks();
  if (Loadding) Loadding->SetActive(true);
  if (Novideo) Novideo->SetActive(false);
  if (bridge) bridge->ReloadVideo();
  if (UIController::instance) UIController::instance->FadeInPanelForLoading();
}

void LoadingAdsPopup::OnClose() {
  if (isOpen) eng::StartRoutine(this, CloseRoutine(false));
}

void LoadingAdsPopup::OnNovideoAvailible() {
  // The reward goes, but isOpen stays true so that OnClose can still close the no-video view.
  pendingReward_ = nullptr;
  if (Loadding) Loadding->SetActive(false);
  if (Novideo) Novideo->SetActive(true);
}

void LoadingAdsPopup::CheckVideoAds() {
  StartChecks();
}

void LoadingAdsPopup::StartChecks() {
  eng::InvokeRepeating(
      this, [this] { CheckAvailableVideoAds(); }, 0, kCheckPeriod);
}

void LoadingAdsPopup::CheckAvailableVideoAds() {
  ++countCheck;
  // The first four checks ask the bridge; the fifth makes countCheck 5, above kMaxChecks, and
  // gives up without asking.
  if (countCheck > kMaxChecks) {
    OnNovideoAvailible();
    eng::CancelInvoke(this);
    return;
  }
  Bridge* bridge = Bridge::instance();
  if (bridge && bridge->isAvailableVideoAds() && isOpen)
    eng::StartRoutine(this, CloseRoutine(true));
}

eng::Routine LoadingAdsPopup::CloseRoutine(bool videoArrived) {
  co_await eng::WaitSeconds{kCloseDelay};
  if (UIController::instance) UIController::instance->FadeOutPanel();
  isOpen = false;
  // Taken out of the member on both paths, so a close by the player discards the reward and a
  // later opening cannot pay it.
  std::function<void()> reward = std::move(pendingReward_);
  pendingReward_ = nullptr;
  Bridge* bridge = Bridge::instance();
  if (videoArrived && reward && bridge) bridge->ShowReward(std::move(reward));
  // Hiding drops this routine and the checks with it; nothing of it runs after this line.
  gameObject()->SetActive(false);
}
