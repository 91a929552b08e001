/*
 * Describes one tween in authored fields and plays it on the object's own transform. Start and
 * RestartTweens both lead to Restart, which makes the tween the first time and rewinds the held
 * one later. Field edits therefore have no effect while a tween is held.
 */
#include "engine/tween/tween_component.h"

namespace eng {

void TweenComponent::Reflect(Fields<TweenComponent>& f) {
  f.Add("kind", &TweenComponent::kind);
  f.Add("endValue", &TweenComponent::endValue);
  f.Add("duration", &TweenComponent::duration);
  f.Add("ease", &TweenComponent::ease);
  f.Add("delay", &TweenComponent::delay);
  f.Add("id", &TweenComponent::id);
  f.Add("playOnStart", &TweenComponent::playOnStart);
}

Tween& TweenComponent::Make() {
  Tweens& tweens = Tweens::Of(scene());
  Transform* t = transform();
  switch (kind) {
    case Kind::LocalMove:
      return tweens.MoveLocal(t, endValue, duration);
    case Kind::Rotate:
      // The Vec3 overload reads endValue as Euler degrees; RotateLocal has none, hence the
      // conversion below.
      return tweens.Rotate(t, endValue, duration);
    case Kind::LocalRotate:
      return tweens.RotateLocal(t, Quat::FromEuler(endValue), duration);
    case Kind::Scale:
      return tweens.Scale(t, endValue, duration);
    case Kind::Move:
      break;
  }
  return tweens.Move(t, endValue, duration);
}

void TweenComponent::Restart() {
  if (Tween* running = tween_.get()) {
    running->Restart();
    return;
  }
  // Kept after completing, so that a restart can rewind to the first start values.
  tween_ = Make().SetEase(ease).SetDelay(delay).SetAutoKill(false);
}

void TweenComponent::Start() {
  if (playOnStart) Restart();
}

void TweenComponent::OnDestroy() {
  // Tweens::Step skips completed tweens before checking their target, so a finished one kept for
  // restarting would otherwise stay in the list.
  tween_.Kill();
}

int RestartTweens(GameObject* root, const std::string& id) {
  if (!root) return 0;
  int restarted = 0;
  for (TweenComponent* c : root->GetComponentsInChildren<TweenComponent>(true)) {
    if (c->id != id) continue;
    c->Restart();
    // Counts components, including those whose tween was only now made.
    ++restarted;
  }
  return restarted;
}

void RegisterTweenComponents(ComponentRegistry& registry) {
  registry.Register<TweenComponent>("TweenComponent");
}

}  // namespace eng
