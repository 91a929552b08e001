#pragma once
// Tween: one value driven from where it stands to a target value over a duration. Tweens are
// made by the scene's Tweens service (engine/tween/tweens.h) and set up by chaining:
//
//   Tweens::Of(scene).Move(transform, to, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
//
// The start value is read when the tween starts moving, after its delay. A tween with a target
// object dies silently (no callbacks, no more writes) once that target is destroyed.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"

namespace eng {

struct FrameClock;

enum class LoopType {
  Restart,  ///< each loop starts again from the start value
  Yoyo,     ///< every second loop runs backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  /// A custom curve instead of an ease.
  Tween& SetEase(AnimationCurve curve);
  /// Seconds to wait before moving.
  Tween& SetDelay(float seconds);
  /// count loops in all (-1: for ever, which never completes).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// On by default: a completed tween is killed. Off: it stays, to be restarted.
  Tween& SetAutoKill(bool autoKill);
  /// Runs on unscaled frame time instead of game time.
  Tween& SetUnscaled(bool unscaled);
  /// After every write of the value.
  Tween& OnUpdate(std::function<void()> callback);
  /// Once, after the last write.
  Tween& OnComplete(std::function<void()> callback);

  /// Stops the tween for good; with complete, it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  /// Back to the start value (if it had started) and plays again, delay included.
  void Restart();

  /// Not killed (a completed tween without auto-kill is still active).
  bool active() const { return !killed_; }
  bool completed() const { return completed_; }
  const Object* target() const { return target_; }
  /// The tween's target is still there (always true without a target).
  bool TargetAlive() const { return !token_ || token_->alive; }

 protected:
  Tween(const Object* target, float duration);
  /// Reads the start value.
  virtual void Begin() = 0;
  /// Writes the value at eased progress k (0 the start value, 1 the end value).
  virtual void Apply(float k) = 0;

 private:
  friend class Tweens;

  void Advance(double dt);
  float EasedAt(float progress) const;
  void Finish();

  const Object* target_;
  std::shared_ptr<LifeToken> token_;
  const FrameClock* clock_ = nullptr;
  float duration_;
  float delay_ = 0;
  double elapsed_ = 0;
  Ease ease_ = kDefaultEase;
  std::shared_ptr<const AnimationCurve> curve_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int64_t startFrame_ = 0;
  bool autoKill_ = true;
  bool unscaled_ = false;
  bool begun_ = false;
  bool completed_ = false;
  bool killed_ = false;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

/// How each value type blends between start and end (unclamped: eases may overshoot).
inline float TweenBlend(float a, float b, float k) {
  return Lerp(a, b, k);
}
inline Vec2 TweenBlend(Vec2 a, Vec2 b, float k) {
  return Lerp(a, b, k);
}
inline Vec3 TweenBlend(Vec3 a, Vec3 b, float k) {
  return Lerp(a, b, k);
}
inline Color TweenBlend(Color a, Color b, float k) {
  return Lerp(a, b, k);
}
inline Quat TweenBlend(Quat a, Quat b, float k) {
  return Slerp(a, b, k);
}

/// A tween of any value with a getter and a setter; this is how modules outside engine/tween
/// tween their own properties (a sprite's colour, a canvas group's alpha).
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(const Object* target, std::function<T()> get, std::function<void(T)> set, T to,
             float duration)
      : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 private:
  void Begin() override { from_ = get_ ? get_() : to_; }
  void Apply(float k) override { set_(TweenBlend(from_, to_, k)); }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T to_;
};

/// A weak handle on a tween: reads empty once the tween has been killed and cleared away.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}  // NOLINT: chains convert

  Tween* get() const {
    Tween* t = tween_.lock().get();
    return t && t->active() ? t : nullptr;
  }
  Tween* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void Kill(bool complete = false) const {
    if (Tween* t = get()) t->Kill(complete);
  }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace eng
