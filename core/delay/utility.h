#pragma once
// Utility::Delay: an action after a time, tied to no object. It fires even if whoever asked
// has been destroyed meanwhile, so the action must check the objects it touches.

#include <functional>

#include "engine/tween/tweens.h"

class Utility {
 public:
  Utility() = delete;

  /// Runs onComplete after time seconds of game time, as a float tween from 0 to 1 with the
  /// default settings, in the current scene. Returns the tween (callers need not keep it).
  static eng::TweenHandle Delay(std::function<void()> onComplete, float time);
};
