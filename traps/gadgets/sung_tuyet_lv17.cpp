/*
 * Turns a touch on the trigger into a puff: HitMe switches the trigger off, plays the sound and
 * tweens the snow's scale, and nothing here turns the trigger on again or shrinks the snow.
 */
#include "traps/gadgets/sung_tuyet_lv17.h"

#include "audio/sound_manager/sound_manager.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float kPuffTime = 0.2f;  // seconds

}  // namespace

void SungTuyetlv17::Reflect(eng::Fields<SungTuyetlv17>& f) {
  TrapGame::Reflect(f);
  f.Add("tuyet", &SungTuyetlv17::tuyet).Required();
  f.Add("boxme", &SungTuyetlv17::boxme).Required();
  f.Add("scalebulet", &SungTuyetlv17::scalebulet);
  f.Add("soundHit", &SungTuyetlv17::soundHit);
}

void SungTuyetlv17::OnTriggerEnter(eng::Collider& other) {
  // The match is by part of the name and case-sensitive: "LeftHand" counts, "hand" does not.
  if (other.gameObject()->name().find("Hand") != std::string::npos) HitMe();
}

void SungTuyetlv17::HitMe() {
  boxme->SetEnabled(false);
  if (soundHit && SoundManager::instance) SoundManager::instance->PlayAudioClip(soundHit);
  eng::Tweens::Of(scene()).Scale(tuyet->transform(), eng::Vec3{scalebulet, scalebulet, 1},
                                 kPuffTime);
}
