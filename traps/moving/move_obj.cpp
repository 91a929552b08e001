/*
 * Carries its object to pos2 at an even pace once the delay is over. When a run ends, a looping
 * object jumps to pos1 and runs again. One that does not loop stays at pos2 and freezes the listed
 * skeletons.
 */
#include "traps/moving/move_obj.h"

#include "core/delay/task_util.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

void MoveObj::Reflect(eng::Fields<MoveObj>& f) {
  f.Add("loop", &MoveObj::loop);
  f.Add("pos1", &MoveObj::pos1).Required();
  f.Add("pos2", &MoveObj::pos2).Required();
  f.Add("duration", &MoveObj::duration);
  f.Add("delay", &MoveObj::delay);
  f.Add("listAnimStopWhenPassToTarget", &MoveObj::listAnimStopWhenPassToTarget);
  f.Method("Move", &MoveObj::Move);
  f.Method("ResetPos", &MoveObj::ResetPos);
}

void MoveObj::Start() {
  eng::Ref<MoveObj> self(this);
  TaskUtil::Delay(
      this,
      [self] {
        if (MoveObj* me = self.get()) me->Move();
      },
      delay);
}

void MoveObj::Move() {
  eng::Ref<MoveObj> self(this);
  // The run starts wherever the object stands and takes duration whatever the distance, so a first
  // run from elsewhere than pos1 may differ in speed from later ones.
  eng::Tweens::Of(scene())
      .Move(transform(), pos2->position(), duration)
      .SetEase(eng::Ease::Linear)
      .OnComplete([self] {
        MoveObj* me = self.get();
        if (!me) return;
        if (me->loop) {
          me->ResetPos();
          me->Move();
          return;
        }
        for (const auto& skeleton : me->listAnimStopWhenPassToTarget) {
          if (skeleton) skeleton->timeScale = 0;
        }
      });
}

void MoveObj::ResetPos() {
  transform()->SetPosition(pos1->position());
}
