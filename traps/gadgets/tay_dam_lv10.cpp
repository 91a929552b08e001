/*
 * Runs a punch as a chain of three methods. HitMe moves the fist out, the end of its tween calls
 * NenLoxo to pull it back, and the end of that tween calls BatLai, which re-arms the trap. CheckVa
 * and the disabled trigger both hold from the first step to the last.
 */
#include "traps/gadgets/tay_dam_lv10.h"

#include "audio/sound_manager/sound_manager.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float kPunchTime = 0.1f;   // seconds out
constexpr float kReturnTime = 0.1f;  // seconds back

}  // namespace

void tayDamlv10::Reflect(eng::Fields<tayDamlv10>& f) {
  TrapGame::Reflect(f);
  f.Add("posDow", &tayDamlv10::posDow).Required();
  f.Add("PosUp", &tayDamlv10::PosUp).Required();
  f.Add("TayDam", &tayDamlv10::TayDam).Required();
  f.Add("CheckVa", &tayDamlv10::CheckVa);
  f.Add("soundHit", &tayDamlv10::soundHit);
}

void tayDamlv10::Start() {
  boxme = GetComponent<eng::Collider>();
}

void tayDamlv10::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject()->name().find("Hand") != std::string::npos) HitMe();
}

void tayDamlv10::HitMe() {
  // The disabled trigger stops touches only; a direct HitMe call, such as the arm watcher's, is
  // stopped here.
  if (CheckVa) return;
  if (boxme) boxme->SetEnabled(false);
  CheckVa = true;
  if (soundHit && SoundManager::instance) SoundManager::instance->PlayAudioClip(soundHit);
  // The Ref lets the callback notice that the trap went away during the punch.
  eng::Ref<tayDamlv10> self(this);
  eng::Tweens::Of(scene())
      .Move(TayDam->transform(), PosUp->position(), kPunchTime)
      .SetEase(eng::Ease::OutBounce)
      .OnComplete([self] {
        if (self) self->NenLoxo();
      });
}

void tayDamlv10::NenLoxo() {
  eng::Ref<tayDamlv10> self(this);
  eng::Tweens::Of(scene())
      .Move(TayDam->transform(), posDow->position(), kReturnTime)
      .OnComplete([self] {
        if (self) self->BatLai();
      });
}

void tayDamlv10::BatLai() {
  CheckVa = false;
  if (boxme) boxme->SetEnabled(true);
}
