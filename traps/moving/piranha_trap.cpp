/*
 * Runs the fish as one endless routine that Start launches after delayMove, once the needed
 * references are known to be set. Each pass moves the fish, turns it at the top or bottom,
 * switches its collider by the water line and counts down to the next sprite swap. The sign of
 * direction drives all but the swap.
 */
#include "traps/moving/piranha_trap.h"

#include "core/delay/task_util.h"
#include "engine/scene/scene.h"
#include "engine/time/routines.h"
#include "engine/time/waits.h"

void PiranhaTrap::Reflect(eng::Fields<PiranhaTrap>& f) {
  f.Add("delayMove", &PiranhaTrap::delayMove);
  f.Add("moveSpeed", &PiranhaTrap::moveSpeed);
  f.Add("posUp", &PiranhaTrap::posUp).Required();
  f.Add("posDown", &PiranhaTrap::posDown).Required();
  f.Add("posZero", &PiranhaTrap::posZero).Required();
  f.Add("fish", &PiranhaTrap::fish).Required();
  f.Add("fishSprite1", &PiranhaTrap::fishSprite1);
  f.Add("fishSprite2", &PiranhaTrap::fishSprite2);
  f.Add("fishCollider", &PiranhaTrap::fishCollider).Required();
}

void PiranhaTrap::Start() {
  if (!fish || !posUp || !posDown || !posZero || !fishCollider) {
    eng::Log::Error(
        gameObject()->path() +
        ": PiranhaTrap: fish, fishCollider, posUp, posDown and posZero must all be set");
    return;
  }
  eng::Ref<PiranhaTrap> self(this);
  TaskUtil::Delay(
      this,
      [self] {
        if (PiranhaTrap* me = self.get()) eng::StartRoutine(me, me->IEUpdate());
      },
      delayMove);
}

eng::Routine PiranhaTrap::IEUpdate() {
  currentTime = timeSwapSprite;
  for (;;) {
    float dt = scene().clock().deltaTime;
    eng::Transform* body = fish->transform();
    body->SetPosition(body->position() +
                      body->TransformDirection({0, direction * moveSpeed * dt, 0}));
    float height = body->position().y;
    eng::Vec3 scale = body->localScale();
    // The test on direction makes each turn happen once: the fish may still be beyond the limit on
    // the next frame, and without it the picture would flip again.
    if (height >= posUp->position().y && direction == 1) {
      direction = -1;
      body->SetLocalScale({scale.x, -scale.y, scale.z});
    } else if (height <= posDown->position().y && direction == -1) {
      direction = 1;
      body->SetLocalScale({scale.x, -scale.y, scale.z});
      co_await eng::WaitSeconds{restBelow};
      // dt still holds the frame time from before the rest, so the two seconds are not taken off
      // currentTime.
      height = body->position().y;
    }
    float waterLine = posZero->position().y;
    if (direction == -1 && height <= waterLine) {
      fishCollider->SetEnabled(false);
    } else if (direction == 1 && height >= waterLine) {
      fishCollider->SetEnabled(true);
    }
    currentTime -= dt;
    if (currentTime <= 0) {
      SwapFrame();
      currentTime = timeSwapSprite;
    }
    co_await eng::NextFrame{};
  }
}

void PiranhaTrap::SwapFrame() {
  // Compares loaded sprites when the fish has one, otherwise paths. A sprite that is not
  // fishSprite1 is followed by fishSprite1.
  bool first = fish->sprite.value ? fish->sprite.value == fishSprite1.value
                                  : fish->sprite.path == fishSprite1.path;
  fish->sprite = first ? fishSprite2 : fishSprite1;
}
