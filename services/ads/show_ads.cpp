/*
 * Loads and shows interstitial, rewarded and banner ads through one registered instance. Awake
 * claims that role and reads the unit ids, then Start creates the network, whose started
 * notification begins the first loads. Network notifications and full-screen show requests go
 * through ExecuteOnMainThread, which Update drains, so their handling runs there in queue order. A
 * finished or failed ad leads to a new load, and timecallshowinter, shared by both full-screen
 * formats, spaces the interstitials.
 */
#include "services/ads/show_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ads/local_ad_network.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/services/analytics.h"
#include "engine/services/service_backends.h"
#include "engine/time/routines.h"
#include "services/ads/global_variable.h"
#include "services/bridge/banner_strip.h"
#include "services/bridge/bridge.h"
#include "services/settings/service_settings.h"

ShowAds::ShowAds() = default;
ShowAds::~ShowAds() = default;

// Looks the scheduler up in the current scene when none is cached, so it can be found before its
// Awake has run. The result is null when there is no scene or no scheduler in it.
ShowAds* ShowAds::Instance() {
  if (!mInstance) {
    if (eng::Scene* scene = eng::Scene::Current()) {
      auto found = scene->FindObjectsOfType<ShowAds>();
      if (!found.empty()) mInstance = found.front();
    }
  }
  return mInstance;
}

void ShowAds::Reflect(eng::Fields<ShowAds>& f) {
  f.Add("adFillRate", &ShowAds::adFillRate);
  f.Add("adLoadDelay", &ShowAds::adLoadDelay);
  f.Add("adFailureReason", &ShowAds::adFailureReason);
  f.Add("adVideo", &ShowAds::adVideo);
  f.Add("timecallshowinter", &ShowAds::timecallshowinter);
  f.Add("retryInterAttempt", &ShowAds::retryInterAttempt);
  f.Add("retryRVAttempt", &ShowAds::retryRVAttempt);
}

float ShowAds::Now() const {
  return static_cast<float>(scene().clock().time);
}

// The delay is 2 to the power of the failure count, held between 0 and 6: one failure gives 2 s,
// three give 8 s, and six or more give 64 s.
float ShowAds::RetryDelay(int failures) {
  return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, failures))));
}

void ShowAds::Awake() {
  // Instance() may already have cached this very object, so only a different one marks this copy
  // as surplus.
  if (mInstance && mInstance != this) {
    // One scheduler for the whole run: a second copy removes itself.
    scene().Destroy(gameObject());
    return;
  }
  mInstance = this;
  registered_ = true;
  AdScheduler::Register(this);
  // No interstitial in the first timerad seconds of a run.
  timecallshowinter = Now();
  const ServiceSettings& settings = CurrentServiceSettings();
  adInterUnitId = settings.adInterUnitId;
  adRVUnitId = settings.adRVUnitId;
  bannerAdUnitId = settings.bannerAdUnitId;
}

void ShowAds::Start() {
  // A copy that gave way in Awake must not start a second network.
  if (!registered_) return;
  // With no network factory installed network_ stays null, and show requests then do nothing.
  if (const auto& makeNetwork = eng::Services::Installed().adNetwork) {
    eng::LocalAdNetworkDef def;
    def.fillRate = adFillRate;
    def.loadDelaySeconds = adLoadDelay;
    def.failureReason = adFailureReason;
    def.videoFile = eng::Resources::FileFor(adVideo, ".mp4");
    network_ = makeNetwork(def);
  }
  if (!network_) return;
  // The callbacks are set before Initialize so that the started notification finds its handler.
  network_->SetCallbacks(MainThreadCallbacks());
  network_->SetSdkKey(CurrentServiceSettings().adSdkKey);
  network_->Initialize();
}

void ShowAds::Update() {
  // The network's notifications due by this frame are in the queue before it is drained.
  if (network_) network_->Tick(scene().clock().time);
  ExecuteOnMainThread.Drain();
}

void ShowAds::OnDestroy() {
  // A surplus copy registered nothing, so it must leave the real scheduler's registration alone.
  if (!registered_) return;
  // The network's thread stops before anything it could report to goes away.
  network_.reset();
  AdScheduler::Unregister(this);
  if (mInstance == this) mInstance = nullptr;
}

// The strings are captured by value because the handlers run later, when the references passed in
// may be gone. The callbacks hold this as a raw pointer, which is why OnDestroy resets the network
// first.
eng::AdCallbacks ShowAds::MainThreadCallbacks() {
  // Every notification comes on the network's thread and is handed to the main thread.
  eng::AdCallbacks c;
  eng::MainThreadQueue* queue = &ExecuteOnMainThread;
  c.started = [this, queue] {
    queue->Enqueue([this] {
      eng::Log::Info("ads: network started");
      InitializeInterstitialAds();
      InitializeRewardedAds();
      InitializeBannerAds();
    });
  };
  c.loaded = [this, queue](const std::string& unit) {
    queue->Enqueue([this, unit] { OnLoaded(unit); });
  };
  c.loadFailed = [this, queue](const std::string& unit, const std::string& reason) {
    queue->Enqueue([this, unit, reason] { OnLoadFailed(unit, reason); });
  };
  c.displayFailed = [this, queue](const std::string& unit, const std::string& reason) {
    queue->Enqueue([this, unit, reason] { OnDisplayFailed(unit, reason); });
  };
  c.hidden = [this, queue](const std::string& unit) {
    queue->Enqueue([this, unit] { OnHidden(unit); });
  };
  c.revenuePaid = [this, queue](const eng::AdImpression& impression) {
    queue->Enqueue([this, impression] { OnRevenuePaid(impression); });
  };
  return c;
}

void ShowAds::InitializeInterstitialAds() {
  network_->Load(eng::AdFormat::Interstitial, adInterUnitId);
}

void ShowAds::InitializeRewardedAds() {
  network_->Load(eng::AdFormat::Rewarded, adRVUnitId);
}

// This only creates and configures the banner; OnLoaded puts it on screen once it has filled.
void ShowAds::InitializeBannerAds() {
  network_->CreateBanner(bannerAdUnitId, eng::BannerPosition::BottomCenter);
  network_->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
  network_->SetBannerBackgroundColor(bannerAdUnitId, {1, 1, 1, 1});
}

// A successful load clears that format's failure count, so its next failure starts again from the
// shortest delay.
void ShowAds::OnLoaded(const std::string& unit) {
  if (unit == adInterUnitId) {
    retryInterAttempt = 0;
  } else if (unit == adRVUnitId) {
    retryRVAttempt = 0;
  } else if (unit == bannerAdUnitId) {
    // The banner goes up by itself on every fill, with the white strip behind it; a banner
    // the bridge asks for gets its strip from the bridge.
    if (BannerStrip* strip = BannerStrip::Installed()) strip->ShowWhiteImage();
    showBanner();
  }
}

// The count goes up before the delay is computed, so failures in a row wait 2, 4, 8, 16, 32 and
// then 64 s. Each full-screen format has its own count, and one failing does not slow the other.
void ShowAds::ScheduleRetry(eng::AdFormat format) {
  int& attempts = format == eng::AdFormat::Interstitial ? retryInterAttempt : retryRVAttempt;
  ++attempts;
  const float delay = RetryDelay(attempts);
  eng::Log::Info(
      eng::LogLine("ads: ", eng::AdFormatName(format), " load failed, again in ", delay, " s"));
  eng::Invoke(
      this,
      [this, format] {
        network_->Load(format, format == eng::AdFormat::Interstitial ? adInterUnitId : adRVUnitId);
      },
      delay);
}

// A banner failure matches neither branch and schedules no retry here.
void ShowAds::OnLoadFailed(const std::string& unit, const std::string& reason) {
  (void)reason;
  if (unit == adInterUnitId) {
    ScheduleRetry(eng::AdFormat::Interstitial);
  } else if (unit == adRVUnitId) {
    ScheduleRetry(eng::AdFormat::Rewarded);
  }
}

// The replacement is requested at once, without the growing delay, and the retry counts stay as
// they are.
void ShowAds::OnDisplayFailed(const std::string& unit, const std::string& reason) {
  eng::Log::Info("ads: display failed: " + reason);
  // A rewarded request that ends here pays nothing and tells no one.
  if (unit == adInterUnitId) network_->Load(eng::AdFormat::Interstitial, adInterUnitId);
  if (unit == adRVUnitId) network_->Load(eng::AdFormat::Rewarded, adRVUnitId);
}

void ShowAds::OnHidden(const std::string& unit) {
  if (unit == adInterUnitId) {
    // The spacing runs from the moment the ad closes, so its time on screen does not count towards
    // timerad.
    timecallshowinter = Now();
    network_->Load(eng::AdFormat::Interstitial, adInterUnitId);
  } else if (unit == adRVUnitId) {
    // The reward follows on the next pass over the queue, in this same drain.
    ExecuteOnMainThread.Enqueue([this] { OnRewardedHidden(); });
    network_->Load(eng::AdFormat::Rewarded, adRVUnitId);
  }
}

// Runs the event stored by the latest rewarded request, if there is one. Resetting the time here
// makes the interstitial spacing count from the end of the rewarded ad.
void ShowAds::OnRewardedHidden() {
  timecallshowinter = Now();
  if (onSuccessEvent) onSuccessEvent->Invoke();
}

// Without a bridge or an analytics client the impression is dropped, not queued.
void ShowAds::OnRevenuePaid(const eng::AdImpression& impression) {
  Bridge* bridge = Bridge::instance();
  eng::AnalyticsClient* analytics = bridge ? bridge->analytics() : nullptr;
  if (!analytics) return;
  analytics->LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                        {"ad_source", impression.networkName},
                                        {"ad_unit_name", impression.adUnitId},
                                        {"ad_format", impression.adFormat},
                                        {"value", impression.revenue},
                                        {"currency", std::string("USD")}});
}

void ShowAds::ShowInterstitial() {
  ExecuteOnMainThread.Enqueue([this] { InterstitialDecision(); });
}

void ShowAds::InterstitialDecision() {
  // With timecallshowinter 100 and timerad 15, a request at 110 is dropped and one at 115 may go
  // on. A negative timecallshowinter switches the spacing off. timerad is read on each request, so
  // a changed value applies from the next one.
  if (timecallshowinter >= 0 && Now() - timecallshowinter < GlobalVariable::timerad) return;
  // A request that finds nothing ready is dropped, not kept for later.
  if (network_ && network_->IsReady(adInterUnitId)) network_->Show(adInterUnitId, "", "");
}

void ShowAds::ShowAd(std::shared_ptr<SuccessEvent> onSuccess) {
  ExecuteOnMainThread.Enqueue([this, onSuccess] { RewardedRequest(onSuccess); });
}

// The interstitial spacing restarts even if no rewarded ad is ready. The new event replaces the
// one from an earlier request, and it is stored before Show so that it is in place when the ad
// closes.
void ShowAds::RewardedRequest(std::shared_ptr<SuccessEvent> onSuccess) {
  timecallshowinter = Now();
  onSuccessEvent = std::move(onSuccess);
  if (network_ && network_->IsReady(adRVUnitId)) network_->Show(adRVUnitId, "", "");
}

// Asks the network directly, not through the queue; without a network the answer is false.
bool ShowAds::IsRewardedVideoReady() const {
  return network_ && network_->IsReady(adRVUnitId);
}

void ShowAds::showBanner() {
  if (network_) network_->ShowBanner(bannerAdUnitId);
}

void ShowAds::hideBanner() {
  if (network_) network_->HideBanner(bannerAdUnitId);
}

// The value is on the scene clock used by Now(): the current time restarts the spacing, a later
// time lengthens the wait, and a negative one lifts it until the next reset.
void ShowAds::settimeshowad(float time) {
  timecallshowinter = time;
}
