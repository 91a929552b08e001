#pragma once
// Bridge: the one facade through which game and screen code reaches the outside services (ads,
// analytics, attribution, outside links). Callers use it on the main thread through
// Bridge::instance.

#include <functional>
#include <string>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/live_instances.h"
#include "services/bridge/interstitial_position.h"
#include "services/bridge/outside_links.h"

class Bridge : public eng::Component, public eng::LiveInstances<Bridge> {
 public:
  /// The registered bridge; when none is registered yet, the first one found in the current
  /// scene, which is then kept. Null when there is none.
  static Bridge* instance();

  /// Reports a level start.
  void SendEventLoadLevel(int lv);
  /// Writes "Complete " + level text to the log.
  void SendEventCompleteLevel(int lv);
  /// Writes "Fail " + level text to the log.
  void SendEventFailLevel(int lv);
  /// Writes the position's name to the log and asks for an interstitial.
  void ShowInterstitial(InterstitialPosition showAtPosition);
  /// Asks for a rewarded video; e runs after one has closed, never when none showed.
  void ShowReward(std::function<void()> e);
  /// Whether a rewarded video is ready to show. No ad client is linked yet, so the answer is
  /// no (logged), unless a test has set videoAvailableForTests.
  bool isAvailableVideoAds();
  /// Asks the ad client to load a rewarded video (logged; no client is linked yet).
  void ReloadVideo();

  /// Test seam until an ad client is linked: isAvailableVideoAds answers this. The game never
  /// sets it.
  bool videoAvailableForTests = false;

  /// Outside links (addresses from content/links.json), through the open-link service: the
  /// game's store page, then the maker's pages. A link that is not set writes one line.
  void OpenRate();
  void OpenInstagram();
  void Facebook();
  void Youtube();
  void Twitter();
  /// The privacy-policy page of the maker's website.
  void MoreGame();
  /// The addresses read at creation.
  const OutsideLinks& links() const { return links_; }

  /// The level number as the reports write it: "07", "10", "270".
  static std::string LevelText(int lv);

  static void Reflect(eng::Fields<Bridge>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenOutsideLink(const std::string& address, const char* operation);

  static inline Bridge* mInstance = nullptr;
  OutsideLinks links_;
};
