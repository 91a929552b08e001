/*
 * Steps the travelling part towards target once per frame and turns it round at each end. The
 * delayed call in Start picks the first target; until then Update may spin the part but does not
 * move it. When a step lands on the target, Update calls Reverse, which clears contacMove, swaps
 * target and dir, and sets contacMove again after timeDelay.
 */
#include "traps/moving/move_trap.h"

#include <cmath>

#include "core/delay/task_util.h"
#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace {

void ShowIfSet(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void MoveTrap::Reflect(eng::Fields<MoveTrap>& f) {
  f.Add("pos1", &MoveTrap::pos1).Required();
  f.Add("pos2", &MoveTrap::pos2).Required();
  f.Add("speed", &MoveTrap::speed);
  f.Add("timeDelay", &MoveTrap::timeDelay);
  f.Add("trapMove", &MoveTrap::trapMove);
  f.Add("trapRotate", &MoveTrap::trapRotate);
  f.Add("contacRotate", &MoveTrap::contacRotate);
  f.Add("contacMove", &MoveTrap::contacMove);
  f.Add("contacScale", &MoveTrap::contacScale);
  f.Add("objectScale", &MoveTrap::objectScale);
  f.Add("traffiLight", &MoveTrap::traffiLight);
}

void MoveTrap::Start() {
  eng::Ref<MoveTrap> self(this);
  TaskUtil::Delay(
      this,
      [self] {
        MoveTrap* me = self.get();
        // With contacMove off in the template, target is not set here, and Update then skips the
        // travel but can still spin.
        if (!me || !me->contacMove) return;
        eng::GameObject* object = me->gameObject();
        if (!me->trapMove && !object->children().empty()) {
          me->trapMove = object->children().front().get();
        }
        me->dir = 1;
        me->target = me->pos2;
        ShowIfSet(me->traffiLight, true);
      },
      timeDelay);
}

void MoveTrap::Update() {
  eng::GameObject* moving = trapMove.get();
  if (!moving) return;
  float dt = scene().clock().deltaTime;
  if (contacRotate) {
    eng::Transform* spinning = trapRotate ? trapRotate->transform() : moving->transform();
    // At speed 2, dir 1 and a frame of 0.02 s this is 0.02 * 2 * 250 = 10 degrees; dir -1 turns as
    // far the other way.
    float degrees = dt * speed * static_cast<float>(dir) * spinDegrees;
    spinning->SetLocalRotation(spinning->localRotation() * eng::Quat::FromEuler({0, 0, degrees}));
  }
  if (!contacMove || !target) return;
  eng::Transform* body = moving->transform();
  eng::Vec3 from = body->position();
  eng::Vec3 to = target->position();
  eng::Vec2 gap{to.x - from.x, to.y - from.y};
  float remaining = std::sqrt(gap.x * gap.x + gap.y * gap.y);
  float step = speed * dt;
  // A step that would reach or pass the target lands exactly on it, and a zero distance never gets
  // to the division. For a gap of (3, 4), remaining is 5, so a step of 0.5 moves by (0.3, 0.4).
  eng::Vec2 next =
      remaining <= step || remaining == 0
          ? eng::Vec2{to.x, to.y}
          : eng::Vec2{from.x + gap.x / remaining * step, from.y + gap.y / remaining * step};
  body->SetPosition({next.x, next.y, 0});
  float left = std::hypot(to.x - next.x, to.y - next.y);
  if (left <= arriveDistance) Reverse();
}

void MoveTrap::Reverse() {
  ShowIfSet(traffiLight, false);
  contacMove = false;
  if (target.get() == pos1.get()) {
    target = pos2;
    dir = 1;
  } else {
    target = pos1;
    dir = -1;
  }
  if (contacScale && objectScale) {
    eng::Transform* picture = objectScale->transform();
    eng::Vec3 s = picture->localScale();
    picture->SetLocalScale({-s.x, s.y, 0});
  }
  eng::Ref<MoveTrap> self(this);
  TaskUtil::Delay(
      this,
      [self] {
        MoveTrap* me = self.get();
        if (!me) return;
        ShowIfSet(me->traffiLight, true);
        me->contacMove = true;
      },
      timeDelay);
}
