/*
 * Drives a demonstration pointer as a small state machine. NextStep chooses the phase from idmove,
 * Update moves the pointer while move is set, and delayed calls cover the timed pauses. Arrival at
 * a point calls NextStep from Update; after the release a delay calls it instead, which closes the
 * loop. A touch or a decided level cancels the pending delays through StopCycle.
 */
#include "hand/hint/tutorial.h"

#include "core/delay/task_util.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/routines.h"

namespace {

constexpr float kFirstPressDelay = 0.3f;  // seconds after activation
constexpr float kPressHold = 0.85f;       // seconds pressed before moving
constexpr float kReleaseShown = 0.6f;     // seconds the released finger stays
constexpr float kHiddenPause = 1.0f;      // seconds hidden before the next press
constexpr float kReachDistance = 0.05f;   // world units

}  // namespace

void Tutorial::Reflect(eng::Fields<Tutorial>& f) {
  f.Add("posMove", &Tutorial::posMove);
  f.Add("speednow", &Tutorial::speednow);
  f.Add("animMe", &Tutorial::animMe).Required();
}

void Tutorial::ShowFinger(bool show) {
  if (animMe) animMe->gameObject()->SetActive(show);
}

void Tutorial::PlaceAt(const eng::Ref<eng::Transform>& point) {
  if (point) transform()->SetPosition(point->position());
}

void Tutorial::Awake() {
  level_ = GetComponentInParent<LevelContent>();
}

void Tutorial::OnEnable() {
  // Deactivation dropped any pending step, so every activation starts a fresh cycle.
  waitingForTheFinger_ = false;
  StartCycle();
}

void Tutorial::StartCycle() {
  ShowFinger(false);
  if (!posMove.empty()) PlaceAt(posMove[0]);
  idmove = 0;
  move = false;
  TaskUtil::Delay(
      this, [this] { NextStep(); }, kFirstPressDelay);
}

void Tutorial::StopCycle() {
  // Without this a delayed step could show the finger again or set move after the cycle was
  // stopped.
  eng::StopAllRoutines(this);
  move = false;
  ShowFinger(false);
}

void Tutorial::Update() {
  // Checked before the frame's delayed steps run, so a stopped finger never shows a frame.
  const LevelContent* level = level_.get();
  if (level && (level->isCaptureLevel || level->BlockLv)) {
    StopCycle();
    return;
  }
  if (eng::Input::touchCount() > 0) {
    if (!waitingForTheFinger_) StopCycle();
    waitingForTheFinger_ = true;
    return;
  }
  if (waitingForTheFinger_) {
    waitingForTheFinger_ = false;
    StartCycle();
    return;
  }
  if (!move) return;
  ShowFinger(true);
  // Without a target the goal is the pointer's own position, so it counts as reached at once and a
  // path of one point goes on to the release.
  eng::Vec2 goal = target ? target->position().xy() : transform()->position().xy();
  eng::Vec2 here = transform()->position().xy();
  eng::Vec2 toGoal = goal - here;
  float step = speednow * scene().clock().deltaTime;
  float distance = toGoal.Length();
  // Landing on the goal when it is within one step prevents overshoot and also avoids dividing by
  // a zero distance.
  eng::Vec2 next = distance <= step ? goal : here + toGoal * (step / distance);
  transform()->SetPosition({next, 0});
  if (eng::Distance(next, goal) < kReachDistance) NextStep();
}

// With three points, the press aims at point 1 and sets idmove to 1. Arrival picks point 1 again,
// which is reached on the next frame, then point 2 with idmove 3; that exceeds last = 2, so the
// release follows.
void Tutorial::NextStep() {
  // The cast comes before the subtraction so that an empty path gives -1 and not a huge unsigned
  // number.
  int last = static_cast<int>(posMove.size()) - 1;
  if (idmove == 0) {
    ShowFinger(true);
    if (!posMove.empty()) PlaceAt(posMove[0]);
    move = false;
    target = last >= 1 ? posMove[1] : eng::Ref<eng::Transform>();
    if (animMe) animMe->SetAnimation(0, "click", false);
    idmove = 1;
    TaskUtil::Delay(
        this, [this] { move = true; }, kPressHold);
  } else if (idmove <= last) {
    target = posMove[idmove];
    idmove += 1;
  } else {
    move = false;
    idmove = 0;
    if (animMe) animMe->SetAnimation(0, "release", false);
    TaskUtil::Delay(
        this,
        [this] {
          ShowFinger(false);
          TaskUtil::Delay(
              this, [this] { NextStep(); }, kHiddenPause);
        },
        kReleaseShown);
  }
}
