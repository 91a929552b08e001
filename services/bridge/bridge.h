#pragma once
// Bridge: the one facade through which game and screen code reaches the outside services
// (rewarded and interstitial ads, the banner, the cross-promotion card, analytics, attribution,
// the outside links). Callers use it on the main thread through Bridge::instance; whatever the
// services hand back goes through its ExecuteOnMainThread queue, drained every frame.

#include <functional>
#include <memory>
#include <string>

#include "engine/net/main_thread_queue.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/live_instances.h"
#include "engine/services/analytics.h"
#include "services/bridge/interstitial_position.h"
#include "services/settings/service_settings.h"

namespace eng {
class RectTransform;
}

class Bridge : public eng::Component, public eng::LiveInstances<Bridge> {
 public:
  Bridge();
  ~Bridge() override;

  /// The registered bridge; when none is registered yet, the first one found in the current
  /// scene, which is then kept. Null when there is none.
  static Bridge* instance();

  /// Actions to run on the main thread at the next frame's drain; any thread may add.
  eng::MainThreadQueue ExecuteOnMainThread;

  /// Reports a level start to analytics (and, at level 10, to attribution) at the next drain.
  void SendEventLoadLevel(int lv);
  /// Writes "Complete " + level text to the log; nothing reaches analytics.
  void SendEventCompleteLevel(int lv);
  /// Writes "Fail " + level text to the log.
  void SendEventFailLevel(int lv);
  /// Writes "Watch Hint " + level text to the log.
  void SendEventWatchHintLevel(int lv);
  /// Writes "ShowInterstitial" and asks the ad scheduler for an interstitial.
  void ShowInterstitial();
  /// Writes the position's name to the log and asks for an interstitial.
  void ShowInterstitial(InterstitialPosition showAtPosition);
  /// Asks for a rewarded video; e runs on the main thread after one has closed, never when
  /// none showed.
  void ShowReward(std::function<void()> e);
  void ShowBanner();
  void HideBanner();
  /// Scales container to the canvas's reference resolution and hands it to the cross-promotion
  /// manager, which reveals the card after delayShow seconds.
  void ShowCrossAds(eng::RectTransform* container, float delayShow);
  void HideCrossAds();
  /// Whether a rewarded video is ready to show: the ad scheduler's answer (no scheduler, no
  /// video).
  bool isAvailableVideoAds();
  /// Writes "ReloadVideo"; the ad scheduler reloads rewarded videos by itself.
  void ReloadVideo();
  void OnAdsOpen();
  void OnAdsClose();

  /// Outside links (addresses from the service settings), through the open-link service: the
  /// game's store page, then the maker's pages. A link that is not set writes one line.
  void OpenRate();
  void OpenInstagram();
  void Facebook();
  void Youtube();
  void Twitter();
  /// The privacy-policy page of the maker's website.
  void MoreGame();
  /// The addresses read at creation.
  const OutsideLinks& links() const { return settings_.links; }

  /// The analytics client (the ad revenue event of the ad scheduler goes here too); null
  /// before creation and in runs without analytics.
  eng::AnalyticsClient* analytics() const;
  /// The attribution client (the push device token goes here); null when analytics() is.
  eng::AttributionClient* attribution() const;
  /// The service behind both, for the scenario snapshot; null when analytics() is.
  eng::AnalyticsService* analyticsService() const { return analytics_.get(); }

  /// The level number as the reports write it: "07", "10", "270".
  static std::string LevelText(int lv);
  /// The file the analytics lines go to, in the persistent folder.
  static std::string AnalyticsFile();
  /// The cross-promotion card's scale for a canvas with this reference resolution, or 1
  /// without a scaler that scales with the screen.
  static float CrossAdsScale(const eng::RectTransform* container);

  static void Reflect(eng::Fields<Bridge>& f);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenOutsideLink(const std::string& address, const char* operation);

  static inline Bridge* mInstance = nullptr;
  ServiceSettings settings_;
  std::unique_ptr<eng::AnalyticsService> analytics_;
};
