/*
 * Uses a float tween as a one-shot timer whose completion runs the action.
 */
#include "core/delay/utility.h"

#include <memory>

#include "engine/core/log.h"

eng::TweenHandle Utility::Delay(std::function<void()> onComplete, float time) {
  eng::Scene* scene = eng::Scene::Current();
  if (!onComplete || !scene) {
    eng::Log::Error(!onComplete ? "Utility.Delay needs an action to run"
                                : "Utility.Delay needs a running scene");
    return {};
  }
  // The tween only serves as a timer: its value is never read.
  auto value = std::make_shared<float>(0.0f);
  // Both lambdas share ownership of the float, so it outlives this call for as long as the tween
  // needs it.
  return eng::Tweens::Of(*scene)
      .To<float>(
          nullptr, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, time)
      .OnComplete(std::move(onComplete));
}
