#pragma once
// Stands in for ShowAds: counts interstitial requests, keeps the last success event (the test
// plays the video's close) and answers whether a video is ready as the test says. The test
// registers it (AdScheduler::Register); it unregisters itself when it goes.

#include <memory>
#include <utility>

#include "services/bridge/ad_scheduler.h"

class FakeAdScheduler final : public AdScheduler {
 public:
  ~FakeAdScheduler() override { AdScheduler::Unregister(this); }

  void ShowInterstitial() override { ++interstitials; }
  void ShowAd(std::shared_ptr<SuccessEvent> onSuccessEvent) override {
    lastEvent = std::move(onSuccessEvent);
  }
  void showBanner() override {}
  void hideBanner() override {}
  bool IsRewardedVideoReady() const override { return ready; }

  int interstitials = 0;
  bool ready = false;
  std::shared_ptr<SuccessEvent> lastEvent;
};
