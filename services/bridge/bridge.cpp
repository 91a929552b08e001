#include "services/bridge/bridge.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"

Bridge* Bridge::instance() {
  if (!mInstance) {
    if (eng::Scene* scene = eng::Scene::Current()) {
      auto found = scene->FindObjectsOfType<Bridge>();
      if (!found.empty()) mInstance = found.front();
    }
  }
  return mInstance;
}

void Bridge::Awake() {
  if (!mInstance) {
    mInstance = this;
  } else if (mInstance != this) {
    // One bridge for the whole run: a second copy removes itself.
    scene().Destroy(gameObject());
  }
}

void Bridge::OnDestroy() {
  if (mInstance == this) mInstance = nullptr;
}

std::string Bridge::LevelText(int lv) {
  return (lv < 10 ? "0" : "") + std::to_string(lv);
}

void Bridge::SendEventLoadLevel(int lv) {
  // No analytics client is linked yet: the event it would get is written to the log.
  eng::Log::Info("LevelLoaded_" + LevelText(lv));
}

void Bridge::SendEventCompleteLevel(int lv) {
  eng::Log::Info("Complete " + LevelText(lv));
}

void Bridge::SendEventFailLevel(int lv) {
  eng::Log::Info("Fail " + LevelText(lv));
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
