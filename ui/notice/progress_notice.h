#pragma once
// ProgressNotice: tells the player, once at the start, that their progress cannot be saved on
// this device (the settings store could not be opened, or only for reading), which the log
// alone would keep from them. A small banner at the top of the screen for a few seconds; it
// catches no touch, so play goes on under it.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

class ProgressNotice : public eng::Component {
 public:
  /// Seconds the banner stays, in real time (a paused game does not hold it up).
  static constexpr float kShownSeconds = 6.0f;

  /// The banner, hidden unless progress cannot be kept.
  eng::Ref<eng::GameObject> Banner;

  void Start() override;

  static void Reflect(eng::Fields<ProgressNotice>& f);

 private:
  eng::Routine HideLater();
};
