#pragma once
// Tweens: the scene's tween service. Tweens advance in the Tweens phase of the frame, in the
// order they were made, on the scaled clock unless told otherwise. A tween made during a
// frame starts counting in the next one, so it lasts at least its duration.

#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace eng {

class Tweens : public SceneService {
 public:
  explicit Tweens(Scene& scene);
  ~Tweens() override;

  static Tweens& Of(Scene& scene) { return scene.Service<Tweens>(); }

  /// World position, local position, world rotation, local rotation, local scale. The target
  /// of these tweens is the transform.
  Tween& Move(Transform* transform, Vec3 to, float duration);
  Tween& MoveLocal(Transform* transform, Vec3 to, float duration);
  Tween& Rotate(Transform* transform, Quat to, float duration);
  Tween& Rotate(Transform* transform, Vec3 eulerDegrees, float duration) {
    return Rotate(transform, Quat::FromEuler(eulerDegrees), duration);
  }
  Tween& RotateLocal(Transform* transform, Quat to, float duration);
  Tween& Scale(Transform* transform, Vec3 to, float duration);
  Tween& Scale(Transform* transform, float uniform, float duration) {
    return Scale(transform, Vec3{uniform, uniform, uniform}, duration);
  }

  /// Any value through a getter and a setter. With a target, the tween dies with it and
  /// Kill(target) reaches it; without one (null) it is tied to nothing, like a timer.
  template <class T>
  Tween& To(const Object* target, std::function<T()> get, std::function<void(T)> set, T to,
            float duration) {
    return Add(
        std::make_shared<ValueTween<T>>(target, std::move(get), std::move(set), to, duration));
  }

  /// Kills every tween of target; with complete, each first jumps to its end and calls its
  /// OnComplete, in the order the tweens were made. Returns how many were killed.
  int Kill(const Object* target, bool complete = false);
  void KillAll();
  bool IsTweening(const Object* target) const;
  /// Tweens not yet killed (for diagnostics and benchmarks).
  size_t activeCount() const;

 private:
  Tween& Add(std::shared_ptr<Tween> tween);
  void Step();
  void Sweep();

  Scene& scene_;
  std::vector<std::shared_ptr<Tween>> tweens_;  // in the order made
  int depth_ = 0;                               // callbacks on the stack: no sweeping
  int system_ = 0;
};

}  // namespace eng
