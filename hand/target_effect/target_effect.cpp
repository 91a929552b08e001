/*
 * Reacts to a grab through HitMe and, for a collector, to later trigger contacts. HitMe swaps the
 * listed objects and, for TARGET47, raises the hand's GameOver flag and opens collecting;
 * OnTriggerEnter then counts targets until the required number lowers the flag again. Contacts
 * before the grab are ignored.
 */
#include "hand/target_effect/target_effect.h"

#include "core/delay/task_util.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "hand/drag_hand/drag_hand.h"

namespace {

constexpr float kSwallowTime = 0.05f;  // seconds for a collected target to reach the collector

}  // namespace

void TargetEffect::Reflect(eng::Fields<TargetEffect>& f) {
  TrapGame::Reflect(f);
  f.Enum("target", &TargetEffect::target,
         {{"ACTIVE", TARGET_ALL::ACTIVE}, {"TARGET47", TARGET_ALL::TARGET47}});
  f.Add("objectShow", &TargetEffect::objectShow);
  f.Add("objectOff", &TargetEffect::objectOff);
  f.Add("nbtargetWin", &TargetEffect::nbtargetWin);
}

void TargetEffect::Start() {
  // ACTIVE needs neither the collider nor the hand, so both stay empty for that kind.
  if (target != TARGET_ALL::TARGET47) return;
  boxme = GetComponent<eng::Collider>();
  GameController* controller = GameController::instance;
  if (controller && controller->currentLevel) {
    Hand = controller->currentLevel->gameObject()->GetComponentInChildren<DragHand>(true);
  }
}

void TargetEffect::HitMe() {
  switch (target) {
    case TARGET_ALL::TARGET47:
      // The grab disabled every collider of this object; the collector needs its own back.
      if (boxme) boxme->SetEnabled(true);
      if (Hand) Hand->GameOver = true;
      ContacDemTarget = true;
      ShowAndRemove();
      break;
    case TARGET_ALL::ACTIVE:
      ShowAndRemove();
      break;
  }
}

void TargetEffect::ShowAndRemove() {
  for (auto& o : objectShow) {
    if (o) o->SetActive(true);
  }
  for (auto& o : objectOff) {
    if (o) scene().Destroy(o.get());
  }
}

void TargetEffect::OnTriggerEnter(eng::Collider& other) {
  if (target != TARGET_ALL::TARGET47 || !ContacDemTarget) return;
  eng::GameObject* entering = other.gameObject();
  // Collectable objects are recognised by this exact name, so renaming them in content stops them
  // from counting.
  if (entering->name() != "target") return;
  // A target being swallowed moves, and a moved collider may be met again: count it once.
  for (auto& c : collecting_) {
    if (c.get() == entering) return;
  }
  collecting_.emplace_back(entering);
  demtarget += 1;
  eng::Tweens::Of(scene()).Move(entering->transform(), transform()->position(), kSwallowTime);
  // The delayed step tests this reference again, since the target may already be gone when the
  // time is up.
  eng::Ref<eng::GameObject> collected(entering);
  TaskUtil::Delay(
      this,
      [collected] {
        if (collected) collected->scene().Destroy(collected.get());
      },
      kSwallowTime);
  // HitMe raised GameOver; with nbtargetWin 3 the third distinct target clears it, without waiting
  // for its swallow to finish.
  if (demtarget == nbtargetWin && Hand) Hand->GameOver = false;
}
