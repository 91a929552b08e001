#include "ui/widgets/base_button.h"

#include "audio/sound_manager/sound_manager.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

void BaseButton::Reflect(eng::Fields<BaseButton>& f) {
  f.Add("completedAnimCallback", &BaseButton::completedAnimCallback);
  f.Add("percentScale", &BaseButton::percentScale);
  f.Add("isSound", &BaseButton::isSound);
  f.Method("ButtonClick", &BaseButton::ButtonClick);
}

void BaseButton::ButtonClick() {
  if (isAnimRun) return;
  if (isSound && SoundManager::instance) {
    SoundManager::instance->PlayAudioClip(SoundManager::instance->mainButton);
  }
  isAnimRun = true;
  eng::Transform* t = transform();
  const eng::Vec3 rest = t->localScale();
  const float k = percentScale / 100;
  // Depth goes to 0 at the peak; a flat interface element does not show it.
  const eng::Vec3 peak{rest.x * k, rest.y * k, 0};
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  // The tweens die with the transform; the component may go on its own, hence the weak self.
  eng::Ref<BaseButton> self = this;
  tweens.Scale(t, peak, kBounceHalfTime).OnComplete([self, t, rest] {
    if (!self) return;
    eng::Tweens::Of(self->scene()).Scale(t, rest, kBounceHalfTime).OnComplete([self] {
      if (self) self->OnBounceEnd();
    });
  });
}

void BaseButton::OnBounceEnd() {
  isAnimRun = false;
  completedAnimCallback.Invoke();
}
