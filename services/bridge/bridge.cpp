#include "services/bridge/bridge.h"

#include "engine/core/log.h"
#include "engine/platform/open_link.h"
#include "engine/scene/scene.h"

Bridge* Bridge::instance() {
  if (!mInstance) {
    if (eng::Scene* scene = eng::Scene::Current()) {
      mInstance = eng::LiveInstances<Bridge>::FirstActive(*scene);
    }
  }
  return mInstance;
}

void Bridge::Awake() {
  if (!mInstance) {
    mInstance = this;
    links_ = LoadOutsideLinks();
  } else if (mInstance != this) {
    // One bridge for the whole run: a second copy removes itself.
    scene().Destroy(gameObject());
  }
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
  if (mInstance == this) mInstance = nullptr;
}

std::string Bridge::LevelText(int lv) {
  std::string text = std::to_string(lv);
  if (lv < 10) text.insert(0, 1, '0');
  return text;
}

void Bridge::SendEventLoadLevel(int lv) {
  // No analytics client is linked yet: the event it would get is written to the log.
  eng::Log::Info(eng::LogLine("LevelLoaded_", LevelText(lv)));
}

void Bridge::SendEventCompleteLevel(int lv) {
  eng::Log::Info(eng::LogLine("Complete ", LevelText(lv)));
}

void Bridge::SendEventFailLevel(int lv) {
  eng::Log::Info(eng::LogLine("Fail ", LevelText(lv)));
}

void Bridge::ShowInterstitial(InterstitialPosition showAtPosition) {
  // No ad client is linked yet: the request is the log line alone.
  eng::Log::Info(InterstitialPositionName(showAtPosition));
}

void Bridge::ShowReward(std::function<void()> e) {
  // No rewarded video can be ready without an ad client, so e never runs.
  (void)e;
  eng::Log::Info("ShowReward");
}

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
  OpenOutsideLink(links_.storePage, "OpenRate");
}

void Bridge::OpenInstagram() {
  OpenOutsideLink(links_.instagram, "OpenInstagram");
}

void Bridge::Facebook() {
  OpenOutsideLink(links_.facebook, "Facebook");
}

void Bridge::Youtube() {
  OpenOutsideLink(links_.youtube, "Youtube");
}

void Bridge::Twitter() {
  OpenOutsideLink(links_.twitter, "Twitter");
}

void Bridge::MoreGame() {
  OpenOutsideLink(links_.moreGame, "MoreGame");
}

bool Bridge::isAvailableVideoAds() {
  if (videoAvailableForTests) return true;
  eng::Log::Info("isAvailableVideoAds: no video available");
  return false;
}

void Bridge::ReloadVideo() {
  eng::Log::Info("ReloadVideo");
}
