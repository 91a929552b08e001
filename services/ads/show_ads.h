#pragma once
// ShowAds: everything about advertising. It starts the ad network, keeps one interstitial, one
// rewarded video and one banner loaded (failed loads come again after 2, 4, 8 ... 64 seconds),
// lets an interstitial show only when the minimum interval (GlobalVariable::timerad) has passed
// since the last ad event, pays rewarded videos when they close, keeps the banner at the bottom
// of the screen and reports every paid impression to analytics.
//
// The network may report on a thread of its own; every notification is handed to the main thread
// through ExecuteOnMainThread, drained every frame. Show requests go through the queue too, so
// they run at the next drain, never inside the caller's call. The game reaches it through the
// bridge (AdScheduler) only.

#include <memory>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/net/main_thread_queue.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "services/bridge/ad_scheduler.h"

class ShowAds : public eng::Component, public AdScheduler {
 public:
  ShowAds();
  ~ShowAds() override;

  /// The registered instance; when none is, the first one in the scene, then kept.
  static ShowAds* Instance();

  std::string adInterUnitId;   ///< interstitial unit (from the service settings)
  int retryInterAttempt = 0;   ///< interstitial load failures since the last fill
  std::string adRVUnitId;      ///< rewarded unit (from the service settings)
  int retryRVAttempt = 0;      ///< rewarded load failures since the last fill
  std::string bannerAdUnitId;  ///< banner unit (from the service settings)
  /// Game-clock seconds of the last event that restarts the interstitial interval; negative
  /// switches the interval off until the next such event.
  float timecallshowinter = 0;
  /// Actions for the main thread; any thread may add.
  eng::MainThreadQueue ExecuteOnMainThread;
  /// The success event of the latest rewarded request; kept after it fires.
  std::shared_ptr<SuccessEvent> onSuccessEvent;

  /// The ad network's behaviour, set on the component: the installed network is made with it
  /// (the local one follows it; eng::Services).
  float adFillRate = 1;                     ///< share of loads that fill, 0..1
  float adLoadDelay = 0.5f;                 ///< seconds from a load to its answer
  std::string adFailureReason = "No fill";  ///< what a load that does not fill reports
  std::string adVideo = "video/ad";         ///< resource path of the ads' video (.mp4)

  /// Queues the interstitial decision.
  void ShowInterstitial() override;
  /// Queues the rewarded request; the event fires (on this queue) when the video has closed.
  void ShowAd(std::shared_ptr<SuccessEvent> onSuccess) override;
  void showBanner() override;
  void hideBanner() override;
  bool IsRewardedVideoReady() const override;
  /// Sets timecallshowinter; nothing in the game calls it.
  void settimeshowad(float time);

  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();

  /// Seconds before the next load after this many consecutive failures: 2 to the power of
  /// min(6, failures).
  static float RetryDelay(int failures);

  /// The network in use (null before start).
  eng::AdNetwork* network() const { return network_.get(); }

  static void Reflect(eng::Fields<ShowAds>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float Now() const;
  void InterstitialDecision();
  void RewardedRequest(std::shared_ptr<SuccessEvent> onSuccess);
  void OnRewardedHidden();
  void ScheduleRetry(eng::AdFormat format);
  void OnLoaded(const std::string& unit);
  void OnLoadFailed(const std::string& unit, const std::string& reason);
  void OnDisplayFailed(const std::string& unit, const std::string& reason);
  void OnHidden(const std::string& unit);
  void OnRevenuePaid(const eng::AdImpression& impression);
  eng::AdCallbacks MainThreadCallbacks();

  static inline ShowAds* mInstance = nullptr;
  bool registered_ = false;
  // Declared after the queue: the network's thread is joined before the queue goes.
  std::unique_ptr<eng::AdNetwork> network_;
};
