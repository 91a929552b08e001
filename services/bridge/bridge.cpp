/*
 * Forwards calls from game and screen code to whichever ad scheduler, banner strip,
 * cross-promotion manager and analytics client are present, and does without those that are not.
 * Awake claims the single instance, copies the settings and makes the analytics client that later
 * reports use. Level-start reports and reward handlers wait in ExecuteOnMainThread until Update
 * drains it, while the other requests go straight to their service. Service pointers are looked up
 * again on each call, since a service may register or leave at any time.
 */
#include "services/bridge/bridge.h"

#include <chrono>

#include "audio/sound_manager/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/replay_timing.h"
#include "engine/io/folders.h"
#include "engine/platform/open_link.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/service_backends.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "services/bridge/ad_scheduler.h"
#include "services/bridge/banner_strip.h"
#include "services/bridge/cross_promotion.h"

Bridge::Bridge() = default;
Bridge::~Bridge() = default;

// The search runs only while nothing is registered; a bridge found here is kept until its
// OnDestroy clears the pointer.
Bridge* Bridge::instance() {
  if (!mInstance) {
    if (eng::Scene* scene = eng::Scene::Current()) {
      mInstance = eng::LiveInstances<Bridge>::FirstActive(*scene);
    }
  }
  return mInstance;
}

void Bridge::Awake() {
  // instance() may have kept this same bridge before its Awake ran, so only a different one counts
  // as a duplicate.
  if (mInstance && mInstance != this) {
    // One bridge for the whole run: a second copy removes itself.
    scene().Destroy(gameObject());
    // Leaving here keeps the duplicate from making a second analytics client on the same file.
    return;
  }
  mInstance = this;
  settings_ = CurrentServiceSettings();
  const auto& makeAnalytics = eng::Services::Installed().analytics;
  // Without a factory analytics_ stays null, which the queued reports and Update both check.
  if (!makeAnalytics) return;
  eng::AnalyticsRecorderDef def;
  def.file = AnalyticsFile();
  def.endpoint = settings_.analyticsAddress;
  analytics_ = makeAnalytics(def);
}

void Bridge::Update() {
  // Draining first hands this frame's queued reports to the client before its own update runs.
  ExecuteOnMainThread.Drain();
  if (analytics_) analytics_->Update(eng::ServiceSeconds(scene().clock().unscaledTime));
}

void Bridge::Reflect(eng::Fields<Bridge>& f) {
  // Buttons of the scene may open the links.
  f.Method("OpenRate", &Bridge::OpenRate);
  f.Method("OpenInstagram", &Bridge::OpenInstagram);
  f.Method("Facebook", &Bridge::Facebook);
  f.Method("Youtube", &Bridge::Youtube);
  f.Method("Twitter", &Bridge::Twitter);
  f.Method("MoreGame", &Bridge::MoreGame);
}

void Bridge::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the bridge that stays.
  if (mInstance == this) mInstance = nullptr;
}

eng::AnalyticsClient* Bridge::analytics() const {
  return analytics_.get();
}

eng::AttributionClient* Bridge::attribution() const {
  return analytics_.get();
}

std::string Bridge::AnalyticsFile() {
  return eng::Folders::Persistent() + "/analytics.jsonl";
}

// Pads to two digits: 7 gives "07", 10 stays "10" and 270 stays "270".
std::string Bridge::LevelText(int lv) {
  std::string text = std::to_string(lv);
  if (lv < 10) text.insert(0, 1, '0');
  return text;
}

void Bridge::SendEventLoadLevel(int lv) {
  const std::string level = LevelText(lv);
  // The line marks the start in the log at once; the reports go out at the next drain.
  eng::Log::Info("LevelLoaded_" + level);
  // The level and its text are captured by value because the action outlives this call. Level 7
  // sends "LevelLoaded_07" and sets the property to "lvl_07"; only level 10 also sends the
  // attribution event.
  ExecuteOnMainThread.Enqueue([this, lv, level] {
    if (!analytics_) return;
    analytics_->LogEvent("LevelLoaded_" + level);
    analytics_->SetUserProperty("LevelLoaded", "lvl_" + level);
    if (lv == 10) analytics_->TrackEvent(settings_.level10EventToken);
  });
}

void Bridge::SendEventCompleteLevel(int lv) {
  eng::Log::Info(eng::LogLine("Complete ", LevelText(lv)));
}

void Bridge::SendEventFailLevel(int lv) {
  eng::Log::Info(eng::LogLine("Fail ", LevelText(lv)));
}

void Bridge::SendEventWatchHintLevel(int lv) {
  eng::Log::Info(eng::LogLine("Watch Hint ", LevelText(lv)));
}

void Bridge::ShowInterstitial() {
  eng::Log::Info("ShowInterstitial");
  if (AdScheduler* ads = AdScheduler::Instance()) ads->ShowInterstitial();
}

// The position reaches only the log; the scheduler gets the same request as from the overload
// without one.
void Bridge::ShowInterstitial(InterstitialPosition showAtPosition) {
  eng::Log::Info(InterstitialPositionName(showAtPosition));
  if (AdScheduler* ads = AdScheduler::Instance()) ads->ShowInterstitial();
}

// The handler passes through two queues: the scheduler fires the event on its own, and the
// listener then puts the action on the bridge's, so e runs at a bridge drain. With no scheduler
// the event is dropped and e never runs.
void Bridge::ShowReward(std::function<void()> e) {
  eng::Log::Info("ShowReward");
  auto onSuccess = std::make_shared<SuccessEvent>();
  // One action object, queued again each time the event fires.
  std::function<void()> action = [e = std::move(e)] {
    // Calling an empty std::function would throw, so a request without a handler is allowed and
    // does nothing.
    if (e) e();
  };
  onSuccess->AddListener([action] {
    // The bridge is looked up when the video has closed rather than captured, as it may be gone by
    // then; the action is then dropped.
    if (Bridge* bridge = Bridge::instance()) bridge->ExecuteOnMainThread.Enqueue(action);
  });
  if (AdScheduler* ads = AdScheduler::Instance()) ads->ShowAd(onSuccess);
}

void Bridge::ShowBanner() {
  eng::Log::Info("Show banner");
  if (BannerStrip* strip = BannerStrip::Installed()) strip->ShowWhiteImage();
  if (AdScheduler* ads = AdScheduler::Instance()) ads->showBanner();
}

void Bridge::HideBanner() {
  eng::Log::Info("Hide banner");
  if (BannerStrip* strip = BannerStrip::Installed()) strip->HideWhiteImage();
  if (AdScheduler* ads = AdScheduler::Instance()) ads->hideBanner();
}

// The reference width is divided by 1280 for landscape and by 720 for portrait or square:
// 1920x1080 gives 1.5, and so does 1080x1920.
float Bridge::CrossAdsScale(const eng::RectTransform* container) {
  if (!container) return 1;
  const eng::CanvasScaler* scaler = container->GetComponentInParent<eng::CanvasScaler>();
  if (!scaler || scaler->uiScaleMode != eng::CanvasScaler::ScaleMode::ScaleWithScreenSize) {
    return 1;
  }
  const float rx = scaler->referenceResolution.x;
  const float ry = scaler->referenceResolution.y;
  // Guards the division below against a reference height of zero.
  if (ry <= 0) return 1;
  return rx / ry > 1 ? rx / 1280.0f : rx / 720.0f;
}

void Bridge::ShowCrossAds(eng::RectTransform* container, float delayShow) {
  eng::Log::Info("ShowCrossAds");
  if (!container) return;
  const float factor = CrossAdsScale(container);
  // The scale is set, not multiplied, so showing the card again in the same container does not
  // enlarge it further.
  container->SetLocalScale({factor, factor, factor});
  if (eng::UiImage* image = container->GetComponent<eng::UiImage>()) {
    // The container's own image is removed at once, before the manager receives the container;
    // later calls find none and skip this.
    container->scene().DestroyImmediate(image);
  }
  if (CrossPromotion* cross = CrossPromotion::Instance()) cross->ShowCrossAds(container, delayShow);
}

void Bridge::HideCrossAds() {
  eng::Log::Info("HideCrossAds");
  if (CrossPromotion* cross = CrossPromotion::Instance()) cross->HideAds();
}

bool Bridge::isAvailableVideoAds() {
  const AdScheduler* ads = AdScheduler::Instance();
  return ads && ads->IsRewardedVideoReady();
}

void Bridge::ReloadVideo() {
  // The ad scheduler reloads rewarded videos by itself; the line only marks the request.
  eng::Log::Info("ReloadVideo");
}

void Bridge::OnAdsOpen() {
  if (SoundManager* sound = SoundManager::instance) sound->MuteMusicWhenAdsOpen();
}

void Bridge::OnAdsClose() {
  if (SoundManager* sound = SoundManager::instance) sound->PlayMusicWhenAdsClose();
}

// Operation is used only for the log line when the address is empty; nothing is opened then.
void Bridge::OpenOutsideLink(const std::string& address, const char* operation) {
  // The addresses are settings and may carry tracking tokens: the log names the operation,
  // not the address.
  if (address.empty()) {
    eng::Log::Info(eng::LogLine(operation, ": no address is set"));
    return;
  }
  eng::OpenLink::OpenURL(address);
}

void Bridge::OpenRate() {
  OpenOutsideLink(settings_.links.storePage, "OpenRate");
}

void Bridge::OpenInstagram() {
  OpenOutsideLink(settings_.links.instagram, "OpenInstagram");
}

void Bridge::Facebook() {
  OpenOutsideLink(settings_.links.facebook, "Facebook");
}

void Bridge::Youtube() {
  OpenOutsideLink(settings_.links.youtube, "Youtube");
}

void Bridge::Twitter() {
  OpenOutsideLink(settings_.links.twitter, "Twitter");
}

void Bridge::MoreGame() {
  OpenOutsideLink(settings_.links.moreGame, "MoreGame");
}
