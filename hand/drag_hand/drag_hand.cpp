/*
 * Steers the hand by giving its rigid body a velocity toward a target that keeps a fixed offset
 * from the finger. Awake and Start collect the parts and, after a short delay, record the home
 * pose. Update turns shoulder and hand first, then stops if the level is blocked, and otherwise
 * steps the pull-back and handles the finger. Block marks a drag and move a pull-back; FingerDown
 * must run before Steer, because it sets the offset that Steer adds.
 */
#include "hand/drag_hand/drag_hand.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/delay/utility.h"
#include "core/level/level_content.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/steering_math.h"
#include "hand/hint/hand_hint.h"
#include "ui/widgets/scale_level_play.h"

namespace {

constexpr float kSteeringGain = 500;      // velocity = offset × this × frame time
constexpr float kHeadingGain = 13;        // rotation blend per second
constexpr float kHeadingDeadZone = 0.2f;  // pixels between hand and target on screen
constexpr float kMovingSpeed = 0.2f;      // units per second
constexpr float kStartDelay = 0.1f;       // seconds after the level starts

}  // namespace

// The strings are the field names used by level templates, so they must stay in step with them.
void DragHand::Reflect(eng::Fields<DragHand>& f) {
  f.Add("hand", &DragHand::hand).Required();
  f.Add("handShow", &DragHand::handShow).Required();
  f.Add("GocTay", &DragHand::GocTay).Required();
  f.Add("shoulder", &DragHand::shoulder).Required();
  f.Add("posBoc", &DragHand::posBoc).Required();
  f.Add("boxFind", &DragHand::boxFind).Required();
  f.Add("boxMoveAgain", &DragHand::boxMoveAgain).Required();
  f.Add("Lvme", &DragHand::Lvme).Required();
  f.Add("ObjectHint", &DragHand::ObjectHint).Required();
  f.Add("Tutorial", &DragHand::Tutorial);
  f.Add("sttTarget", &DragHand::sttTarget).Required();
  f.Add("taycam", &DragHand::taycam);
  f.Add("layerTrap", &DragHand::layerTrap);
  f.Add("mautay", &DragHand::mautay);
  f.Add("CreatHint", &DragHand::CreatHint);
  f.Add("GameOver", &DragHand::GameOver);
}

// Finds the parts by child position, so the order of the children matters. A missing one leaves
// its reference null, which later code tests for.
void DragHand::Awake() {
  rdMe = GetComponent<eng::RigidBody>();
  auto& children = gameObject()->children();
  if (children.size() > 0) sprMe = children[0]->GetComponent<eng::SpriteRenderer>();
  if (children.size() > 1) posCotay = children[1]->transform();
  if (eng::WrappingRope* rope = hand.get()) {
    meshHand = rope->GetComponent<eng::MeshRenderer>();
    auto& pieces = rope->gameObject()->children();
    if (!pieces.empty()) burnHand = pieces[0]->GetComponent<eng::RopePiece>();
  }
}

void DragHand::Start() {
  // The rope may make its first piece after this hand woke.
  if (eng::WrappingRope* rope = hand.get(); rope && !burnHand) {
    auto& pieces = rope->gameObject()->children();
    if (!pieces.empty()) burnHand = pieces[0]->GetComponent<eng::RopePiece>();
  }
  // The level is scaled where it is placed (the level parent), however deep in the template
  // the hand sits.
  const ScaleLevelPlay* levelScale = GetComponentInParent<ScaleLevelPlay>();
  scaleheightFather = levelScale ? levelScale->scaleheight : 1;
  // Only a scale below 1 changes the arm: at 0.8 a width of 0.5 becomes 0.4, while at 1.5 it stays
  // 0.5.
  if (scaleheightFather < 1 && hand) hand->SetWidth(hand->width() * scaleheightFather);
  SetArmColor(mautay);

  // The callback holds a reference it can test instead of a bare this, since the hand may be
  // destroyed before the delay is over.
  eng::Ref<DragHand> self(this);
  Utility::Delay(
      [self] {
        DragHand* me = self.get();
        if (!me) return;
        me->posStart = me->HandPosition();
        me->gocStart = me->transform()->eulerAngles();
        if (me->handShow && me->hand) {
          // Copied after Start has scaled the rope, so the pull-back line is as wide as the arm it
          // replaces.
          me->handShow->startWidth = me->hand->width();
          me->handShow->endWidth = me->hand->width();
        }
        me->ShowOff();
        me->SetShown(me->Tutorial.get(), true);
      },
      kStartDelay);
}

void DragHand::Update() {
  float dt = scene().clock().deltaTime;
  TurnShoulder();
  if (Block) TurnHandTowardTarget(dt);
  // The turning above still happens in a blocked level; dragging and pulling back do not.
  if (LevelBlocked()) return;
  if (move) StepPullBack(dt);

  if (eng::Input::GetMouseButtonDown(0)) {
    if (move) return;  // the pull-back takes no new drag
    FingerDown();
    // The else below keeps the first frame of a drag from steering twice.
    Steer(dt);
  } else if (Block) {
    Steer(dt);
  }
  // Block is required, so releasing a finger whose press was refused during the pull-back does
  // nothing.
  if (eng::Input::GetMouseButtonUp(0) && Block) FingerUp();
  // Steered by touch only: without a finger on the screen the hand stands still.
  if (eng::Input::touchCount() == 0 && rdMe) SetVelocity({});
}

void DragHand::TurnShoulder() {
  if (!lookShoulder) return;
  posShoulder = {shoulder->position().xy(), 0};
  if (burnHand) {
    // Aims at the rope's first piece, where the arm leaves the shoulder, and at the wrist when
    // there is no piece.
    dichShoulder = burnHand->handPoint().position();
  } else {
    dichShoulder = WristPosition();
  }
  shoulder->SetRotation(RotationToward((dichShoulder - posShoulder).xy()));
}

void DragHand::TurnHandTowardTarget(float dt) {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  // Both points are compared in screen pixels, so the dead zone is the same size on screen at any
  // zoom.
  eng::Vec2 handPx = camera->WorldToScreenPoint({HandPosition(), 0}).xy();
  eng::Vec2 targetPx = camera->WorldToScreenPoint({MoveTarget, 0}).xy();
  // This close together the two points give no steady direction, so the hand keeps its rotation.
  if (eng::Distance(handPx, targetPx) <= kHeadingDeadZone) return;
  eng::Quat goal = RotationToward(targetPx - handPx);
  // Covers part of the remaining turn each frame: at 0.02 s the blend is 13 × 0.02 = 0.26.
  transform()->SetRotation(LerpRotation(transform()->rotation(), goal, kHeadingGain * dt));
}

void DragHand::FingerDown() {
  SetShown(Tutorial.get(), false);
  ManagerStt(true);
  eng::Vec2 pointer;
  // Keeps the hand from jumping to the finger: hand (3,1) and finger (2,1) give (1,0), so a finger
  // at (4,1) later asks for (5,1).
  if (PointerWorld(pointer)) offSet = HandPosition() - pointer;
  ChekTarget = false;
  MoveTarget = HandPosition();
  boxFind->SetEnabled(true);
  boxMoveAgain->SetEnabled(false);
  Block = true;
}

void DragHand::Steer(float dt) {
  eng::Vec2 pointer;
  if (!PointerWorld(pointer)) return;
  MoveTarget = pointer + offSet;
  playerLook = MoveTarget;
  myPosition = HandPosition();
  direction = playerLook - myPosition;
  // One unit of distance at a frame time of 0.02 s gives 500 × 0.02 = 10 units per second; the
  // speed falls as the hand nears its target.
  eng::Vec2 velocity = direction * (kSteeringGain * dt);
  SetVelocity(velocity);
  // Plays once per drag, at the first velocity that is not zero; FingerUp clears the flag.
  if (!checkkeutay && velocity != eng::Vec2{}) {
    checkkeutay = true;
    if (SoundManager::instance) SoundManager::instance->PlaySlide();
  }
}

void DragHand::FingerUp() {
  Block = false;
  checkkeutay = false;
  ManagerStt(false);
  SetVelocity({});
  // Set before boxMoveAgain is enabled, so a contact from that collider finds grabbing allowed.
  ChekTarget = true;
  // The freshly enabled collider meets a target already under the hand, which grabs it.
  boxFind->SetEnabled(false);
  boxMoveAgain->SetEnabled(true);
  SetShown(Tutorial.get(), true);
}

// Not a pure query: during a drag it also refreshes MoveTarget. Without a rigid body it answers
// false.
bool DragHand::IsHandMove() {
  if (!Block) return false;
  eng::Vec2 pointer;
  if (PointerWorld(pointer)) MoveTarget = pointer + offSet;
  return rdMe && rdMe->velocity().Length() > kMovingSpeed;
}

// Leaves out untouched when it returns false, so callers must check the result.
bool DragHand::PointerWorld(eng::Vec2& out) const {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return false;
  out = camera->ScreenToWorldPoint({eng::Input::mousePosition(), 0}).xy();
  return true;
}

eng::Vec2 DragHand::HandPosition() const {
  return transform()->position().xy();
}

eng::Vec3 DragHand::WristPosition() const {
  return posCotay ? posCotay->position() : transform()->position();
}

void DragHand::SetArmColor(eng::Color c) {
  if (meshHand) meshHand->color = c;
}

void DragHand::SetVelocity(eng::Vec2 v) {
  if (rdMe) rdMe->SetVelocity(v);
}

// Accepts null, so the optional Tutorial needs no test at the call.
void DragHand::SetShown(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A hand without a level counts as not blocked.
bool DragHand::LevelBlocked() const {
  const LevelContent* level = Lvme.get();
  return level && level->BlockLv;
}
