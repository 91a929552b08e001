#pragma once
// BaseButton: gives a button a short bounce and the shared button sound, and runs the button's
// real actions only once the bounce is over. The button's onClick binds ButtonClick; the
// actions go in completedAnimCallback. Presses during a bounce are ignored, so a double tap
// runs the actions once.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

class BaseButton : public eng::Component {
 public:
  /// Seconds of each half of the bounce: out to the peak, then back.
  static constexpr float kBounceHalfTime = 0.05f;

  /// The button's actions, run when the bounce ends.
  eng::UiEvent completedAnimCallback;
  /// Size of the bounce's peak, in percent of the button's scale.
  float percentScale = 110;
  /// Play the shared button sound on a press.
  bool isSound = true;
  /// A bounce is running; presses are ignored until it ends.
  bool isAnimRun = false;

  /// The press: sound, bounce, then completedAnimCallback.
  void ButtonClick();

  static void Reflect(eng::Fields<BaseButton>& f);

 private:
  void OnBounceEnd();
};
