#pragma once
// What the bridge asks of the ad scheduler (ShowAds, services/ads). ShowAds implements this
// interface and registers itself at creation; until one is registered, rewarded videos and
// interstitials simply never show.

#include <functional>
#include <memory>
#include <vector>

/// The success event of a rewarded request: parameterless handlers, fired by the ad scheduler
/// on its own main-thread queue when the rewarded video has closed.
class SuccessEvent {
 public:
  void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void Invoke() const {
    for (const auto& handler : handlers_) handler();
  }

 private:
  std::vector<std::function<void()>> handlers_;
};

class AdScheduler {
 public:
  virtual ~AdScheduler() = default;
  /// Queues the interstitial decision.
  virtual void ShowInterstitial() = 0;
  /// Queues a rewarded request; onSuccessEvent fires when the video has closed, never when none
  /// showed.
  virtual void ShowAd(std::shared_ptr<SuccessEvent> onSuccessEvent) = 0;
  /// The banner alone: the white strip behind it is shown and hidden by the caller (the
  /// bridge), so it goes up once with each banner.
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  /// Whether a rewarded video is loaded and ready to show now.
  virtual bool IsRewardedVideoReady() const = 0;

  /// The registered scheduler, or null.
  static AdScheduler* Instance() { return registered_; }
  /// ShowAds registers at creation and unregisters when destroyed (only itself).
  static void Register(AdScheduler* scheduler) { registered_ = scheduler; }
  static void Unregister(AdScheduler* scheduler) {
    if (registered_ == scheduler) registered_ = nullptr;
  }

 private:
  static inline AdScheduler* registered_ = nullptr;
};
