// The pull-back: the arm's bends become a line, and the hand walks it back, last bend first,
// to where it started.

#include "core/delay/utility.h"
#include "core/level/level_content.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/drag_hand.h"
#include "hand/drag_hand/steering_math.h"
#include "hand/hint/hand_hint.h"

namespace {

constexpr float kPullBackFactor = 1.2f;  // times movementSpeed
constexpr float kReach = 0.05f;          // world units from a bend counts as there
constexpr float kRecordDelay = 0.3f;     // seconds before a design run records the line

eng::Vec3 Flat(eng::Vec3 p) {
  return {p.x, p.y, 0};
}

}  // namespace

// The line takes one shoulder point per rope piece and then the wrist, so n pieces give n + 1
// points, shoulder first. The goal is the next-to-last point, the newest bend, because the last is
// the hand itself. The points must be read before the pieces are destroyed.
void DragHand::MoveAgaint() {
  lookShoulder = false;
  eng::LineRenderer* line = handShow.get();
  line->positions.clear();
  std::vector<eng::RopePiece*> pieces = hand->pieces();
  for (eng::RopePiece* piece : pieces)
    line->positions.push_back(Flat(piece->shoulderPoint().position()));
  line->positions.push_back(Flat(WristPosition()));

  // Two points mean a single piece without a bend, so the hand heads straight for posStart.
  if (line->positions.size() < 3) {
    posmoveve = posStart;
    lookShoulder = true;
  } else {
    posmoveve = line->positions[line->positions.size() - 2].xy();
  }

  SetShown(hand->gameObject(), false);
  SetShown(line->gameObject(), true);
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) scene().Destroy((*it)->gameObject());

  if (CreatHint) {
    eng::Ref<DragHand> self(this);
    Utility::Delay(
        [self] {
          DragHand* me = self.get();
          if (me && me->ObjectHint && me->handShow) me->ObjectHint->AddLine(*me->handShow);
        },
        kRecordDelay);
  } else {
    move = true;
  }
}

// With movementSpeed 5 and dt 0.02 a step covers at most 5 * 1.2 * 0.02 = 0.12 units. The line's
// ends are refreshed before CheckMove tests it. SetTarget comes first as well: at home it clears
// move, which skips the trap test.
void DragHand::StepPullBack(float dt) {
  speednow = movementSpeed * kPullBackFactor * dt;
  eng::Vec2 next = MoveTowards(HandPosition(), posmoveve, speednow);
  transform()->SetPosition({next, 0});
  if (eng::LineRenderer* line = handShow.get(); line && !line->positions.empty()) {
    line->positions.back() = WristPosition();
    line->positions.front() = GocTay->position();
  }
  if (eng::Distance(HandPosition(), posmoveve) < kReach) SetTarget();
  CheckMove();
}

// With points root, A, B, wrist the hand was heading for B. The pop leaves root, A, B, where B
// becomes the wrist end on the next step and A the goal. The next pop leaves two points and the
// goal posStart; reaching that runs the home branch.
void DragHand::SetTarget() {
  auto& points = handShow->positions;
  eng::Vec3 root = GocTay->position();
  if (points.size() > 2) {
    points.pop_back();
    if (points.size() == 2) {
      lookShoulder = true;
      posmoveve = posStart;
      points[0] = root;
    } else {
      posmoveve = points[points.size() - 2].xy();
    }
    return;
  }
  // Home.
  if (!points.empty()) points[0] = root;
  move = false;
  SetShown(hand->gameObject(), true);
  SetShown(handShow->gameObject(), false);
  ArrivedHome();
}

// Returning at the first trapped segment keeps one step from reporting several catches.
void DragHand::CheckMove() {
  if (!move) return;
  eng::LineRenderer* line = handShow.get();
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene());
  // The hand was moved by code this frame.
  world.SyncTransforms();
  const auto& points = line->positions;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    auto hit = world.Linecast(points[i].xy(), points[i + 1].xy(), eng::QueryFilter{layerTrap});
    if (!hit) continue;
    if (LevelContent* level = Lvme.get()) level->CaughtBy(*hit->collider->gameObject());
    move = false;
    Thua();
    ShowImpactAt(hit->point);
    return;
  }
}
