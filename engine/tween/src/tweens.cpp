/*
 * Owns the scene's tweens and advances them once a frame. Killing only sets a flag, and the entry
 * stays in the list until Sweep erases it at the end of a Step. depth_ holds Sweep back while a
 * loop over the list is running, since callbacks can re-enter the service.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

namespace eng {

Tweens::Tweens(Scene& scene) : scene_(scene) {
  system_ = scene.AddSystem(FramePhase::Tweens, [this] { Step(); });
}

Tweens::~Tweens() {
  // The system's lambda captures this, so it must not outlive the service.
  scene_.RemoveSystem(system_);
}

Tween& Tweens::Add(std::shared_ptr<Tween> tween) {
  tween->clock_ = &scene_.clock();
  // Step waits for a later frame number: a tween made in frame 10 first advances in frame 11.
  tween->startFrame_ = scene_.clock().frameCount;
  tweens_.push_back(std::move(tween));
  // The reference points at the tween itself, not at the list's slot, so it survives growth of the
  // list but not the sweep after a kill.
  return *tweens_.back();
}

Tween& Tweens::Move(Transform* transform, Vec3 to, float duration) {
  // The lambdas hold a bare pointer; passing the transform as target lets the TargetAlive checks
  // stop the tween once it is gone.
  return To<Vec3>(
      transform, [transform] { return transform->position(); },
      [transform](Vec3 v) { transform->SetPosition(v); }, to, duration);
}

Tween& Tweens::MoveLocal(Transform* transform, Vec3 to, float duration) {
  return To<Vec3>(
      transform, [transform] { return transform->localPosition(); },
      [transform](Vec3 v) { transform->SetLocalPosition(v); }, to, duration);
}

Tween& Tweens::Rotate(Transform* transform, Quat to, float duration) {
  return To<Quat>(
      transform, [transform] { return transform->rotation(); },
      [transform](Quat q) { transform->SetRotation(q); }, to, duration);
}

Tween& Tweens::RotateLocal(Transform* transform, Quat to, float duration) {
  return To<Quat>(
      transform, [transform] { return transform->localRotation(); },
      [transform](Quat q) { transform->SetLocalRotation(q); }, to, duration);
}

Tween& Tweens::Scale(Transform* transform, Vec3 to, float duration) {
  return To<Vec3>(
      transform, [transform] { return transform->localScale(); },
      [transform](Vec3 v) { transform->SetLocalScale(v); }, to, duration);
}

void Tweens::Step() {
  const FrameClock& clock = scene_.clock();
  ++depth_;
  // By index and by raw pointer: callbacks may make tweens, which grows the list.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    // Completed tweens without auto-kill stay listed, so that Restart can run them again.
    if (t->killed_ || t->completed_) continue;
    if (!t->TargetAlive()) {
      // A tween whose target died ends silently, with no end value and no OnComplete.
      t->killed_ = true;
      continue;
    }
    if (clock.frameCount <= t->startFrame_) continue;
    t->Advance(t->unscaled_ ? clock.unscaledDeltaTime : clock.deltaTime);
  }
  --depth_;
  Sweep();
}

void Tweens::Sweep() {
  if (depth_ > 0) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Tween>& t) { return t->killed_; }),
                tweens_.end());
}

int Tweens::Kill(const Object* target, bool complete) {
  // Null marks tweens tied to nothing, and those cannot be killed as a group here.
  if (!target) return 0;
  int killed = 0;
  ++depth_;
  // The size is read anew each time, so tweens that an OnComplete makes for the same target are
  // killed too. Completed ones that were kept also count.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t->killed_ || t->target_ != target) continue;
    t->Kill(complete);
    ++killed;
  }
  --depth_;
  return killed;
}

void Tweens::KillAll() {
  // Sets the flag directly: no end values, no callbacks.
  for (auto& t : tweens_) t->killed_ = true;
}

bool Tweens::IsTweening(const Object* target) const {
  for (auto& t : tweens_) {
    if (!t->killed_ && !t->completed_ && t->target_ == target && t->TargetAlive()) return true;
  }
  return false;
}

size_t Tweens::activeCount() const {
  size_t n = 0;
  // Includes completed tweens kept for a restart, which IsTweening leaves out.
  for (auto& t : tweens_) n += t->killed_ ? 0 : 1;
  return n;
}

}  // namespace eng
