/*
 * Carries one tween through delay, loops, completion, restart and kill. Advance adds up time,
 * calls Begin once when the delay has passed, then applies eased progress until Finish sets the
 * end value and reports completion. Restart leaves begun_ set, so Begin does not run again.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/scene/scene.h"

namespace eng {
namespace {
// Sums of float frame times round; an end that is within a microsecond is reached.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Tween::Tween(const Object* target, float duration)
    : target_(target),
      token_(target ? target->lifeToken() : nullptr),
      duration_(duration > 0 ? duration : 0) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // EasedAt prefers a curve, so an old one left here would hide the new ease.
  curve_.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  curve_ = std::make_shared<const AnimationCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  // Zero counts as one loop; any negative count becomes -1, which Advance never ends unless the
  // duration is 0.
  loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

float Tween::EasedAt(float progress) const {
  return curve_ ? curve_->Evaluate(progress) : Evaluate(ease_, progress);
}

void Tween::Advance(double dt) {
  elapsed_ += dt;
  if (elapsed_ + kTimeSlack < delay_) return;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const double local = elapsed_ - delay_;
  if (duration_ <= 0 || (loops_ > 0 && local + kTimeSlack >= double(duration_) * loops_)) {
    Finish();
    return;
  }
  const double loop = std::floor(local / duration_);
  // With duration 2 and local 2.5, loop is 1 and progress 0.25; a yoyo runs odd loops backwards,
  // giving 0.75.
  float progress = static_cast<float>((local - loop * duration_) / duration_);
  if (loopType_ == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) progress = 1 - progress;
  Apply(EasedAt(progress));
  if (onUpdate_) onUpdate_();
}

void Tween::Finish() {
  // An even number of yoyo loops ends where it began.
  const bool backAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
  Apply(EasedAt(backAtStart ? 0.0f : 1.0f));
  if (onUpdate_) onUpdate_();
  // The flags are set before the callback, so a Restart from inside it can clear completed_ and
  // stick. With auto-kill on, killed_ is already set and that Restart does nothing.
  completed_ = true;
  if (autoKill_) killed_ = true;
  if (onComplete_) {
    // A copy: the callback may restart or re-arm this very tween.
    std::function<void()> callback = onComplete_;
    callback();
  }
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !completed_ && TargetAlive()) {
    // A tween killed during its delay still has to begin before its end value can be applied.
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    // Makes Finish mark the tween killed before OnComplete, so the callback cannot revive it.
    autoKill_ = true;
    Finish();
  }
  killed_ = true;
}

void Tween::Restart() {
  if (killed_ || !TargetAlive()) return;
  if (begun_) Apply(0);
  elapsed_ = 0;
  completed_ = false;
  // Restarted within a frame, the tween counts from the next one, as a new tween does.
  if (clock_) startFrame_ = clock_->frameCount;
}

}  // namespace eng
