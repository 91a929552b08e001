#pragma once
// RateController: decides when the rate popup shows. After the player has won level 5, 15 or
// 50 (or lost the level after one of them) it shows once per milestone, and never again once
// the player has chosen to rate. Its object is never hidden, so its delayed calls always fire:
// the win and lose popups schedule their rate check on it for that reason.

#include <array>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class RatePopup;

class RateController : public eng::Component {
 public:
  /// The controller created last; null when there is none.
  static inline RateController* instance = nullptr;

  /// Stored bool: the player pressed the rate button. Absent: false.
  static constexpr const char* HasRateKey = "HasRateKey";
  /// Stored int: the highest milestone at which the popup was shown. Absent: 0.
  static constexpr const char* RateLevelKey = "RateLevelKey";
  /// The levels after whose win the popup is offered.
  static constexpr std::array<int, 3> kMilestones = {5, 15, 50};
  /// Seconds from the decision to the popup's opening.
  static constexpr float kShowDelay = 0.25f;

  /// The popup it shows.
  eng::Ref<RatePopup> ratePopup;

  static bool HasRate();
  static void SetHasRate(bool value);
  static int RateLevel();
  static void SetRateLevel(int value);

  /// Shows the popup when the level before the one in play is a milestone not yet shown and
  /// the player has not rated.
  void CheckRateStatus();
  /// Opens the popup after kShowDelay seconds.
  void ShowRatePopup();

  static void Reflect(eng::Fields<RateController>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
