#pragma once
// RatePopup: asks the player to rate the game, over the dimming panel. Its box pops in from
// scale zero and is back at zero while closed. Only the rate button records a rating: closing
// the popup leaves the later milestones to come.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class RatePopup : public eng::Component {
 public:
  /// Seconds of the box's pop-in.
  static constexpr float kPopTime = 0.5f;

  /// The popup's box; at scale zero while the popup is closed.
  eng::Ref<eng::GameObject> container;

  /// Shows the popup: the box pops in and the dimming panel fades in.
  void OnOpen();
  /// Hides the popup at once, box at scale zero; the dimming panel fades out.
  void OnClose();
  /// The rate button: records the rating, opens the store page and closes.
  void OnRateButtonClick();
  void Show();

  static void Reflect(eng::Fields<RatePopup>& f);
};
