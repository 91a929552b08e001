#pragma once
// DragHand: the player's hand on its stretchable arm. While the finger is down the hand follows
// it at the distance it had at finger-down, pushed by its rigid body so that walls stop it; the
// arm (a wrapping rope) bends round what it passes. Lifting the finger over the target grabs it
// and the arm pulls the hand back along its bends to where it started; coming home with the
// catch wins the level, a trap on the hand or across the arm loses it (Thua).
//
// The hand object carries this component, its rigid body and the colliders boxFind (finger
// down) and boxMoveAgain (finger up); child 0 is the hand's sprite, child 1 the wrist.

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope_piece.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/time/routines.h"

class LevelContent;
class TrapGame;
class handHint;

class DragHand : public eng::Component, public eng::TriggerHandler, public eng::CollisionHandler {
 public:
  // Set on the component in the level template.
  /// The arm.
  eng::Ref<eng::WrappingRope> hand;
  /// Drawn in place of the rope during the pull-back.
  eng::Ref<eng::LineRenderer> handShow;
  /// Arm root: the first point of the pull-back line.
  eng::Ref<eng::Transform> GocTay;
  /// Turned toward the arm.
  eng::Ref<eng::Transform> shoulder;
  /// Grip point a grabbed target is pulled to.
  eng::Ref<eng::Transform> posBoc;
  /// Enabled while the finger is down.
  eng::Ref<eng::Collider> boxFind;
  /// Enabled while the finger is up.
  eng::Ref<eng::Collider> boxMoveAgain;
  /// The level.
  eng::Ref<LevelContent> Lvme;
  /// The hint path, which records the pull-back line when CreatHint is set.
  eng::Ref<handHint> ObjectHint;
  /// The tutorial pointer; optional.
  eng::Ref<eng::GameObject> Tutorial;
  /// The status indicator, scaled between 0 and 1.
  eng::Ref<eng::GameObject> sttTarget;
  /// The closed hand holding the target.
  eng::Asset<eng::Sprite> taycam;
  /// Layers whose colliders cut the arm during the pull-back.
  eng::LayerMask layerTrap = 0;
  /// The arm's colour.
  eng::Color mautay = eng::Color::Black();
  /// Design switch: the pull-back line is recorded as the hint path instead of pulling back.
  bool CreatHint = false;
  /// The pull-back ends in a loss instead of a win.
  bool GameOver = false;

  // Run state.
  /// The finger is down and steering.
  bool Block = false;
  /// The pull-back is running.
  bool move = false;
  /// The hand's position when the level began, world units.
  eng::Vec2 posStart;
  /// The hand's rotation when the level began, Euler degrees.
  eng::Vec3 gocStart;
  /// The arm's renderer, on the rope's object; its color is the arm's colour.
  eng::Ref<eng::MeshRenderer> meshHand;
  /// The hand's own rigid body.
  eng::Ref<eng::RigidBody> rdMe;
  /// The hand's sprite (child 0).
  eng::Ref<eng::SpriteRenderer> sprMe;
  /// The wrist (child 1), where the arm ends.
  eng::Ref<eng::Transform> posCotay;
  /// The rope's first piece at creation.
  eng::Ref<eng::RopePiece> burnHand;
  /// Hand position minus finger position at finger-down, world units.
  eng::Vec2 offSet;
  /// Where the finger wants the hand, world units.
  eng::Vec2 MoveTarget;
  /// Last steering target, hand position and their difference, world units.
  eng::Vec2 playerLook, myPosition, direction;
  /// Next point of the pull-back, world units.
  eng::Vec2 posmoveve;
  /// Pull-back speed base, units per second (the hand goes back at 1.2 times this).
  static constexpr float movementSpeed = 10;
  /// This frame's pull-back step, world units.
  float speednow = 0;
  /// The level's scale factor.
  float scaleheightFather = 1;
  /// The slide sound has played during this drag.
  bool checkkeutay = false;
  /// The shoulder follows the arm.
  bool lookShoulder = true;
  /// Shoulder position and the point it aims at, world units.
  eng::Vec3 posShoulder, dichShoulder;
  /// The finger is up, so touching the target grabs it.
  bool ChekTarget = false;
  /// Traps can still hit the hand.
  bool MoveAgain = true;
  /// The grabbed target.
  eng::Ref<eng::Transform> target;
  /// Pending status indicator timer.
  eng::RoutineHandle demgiay;
  /// The status indicator's next ShowOff shows it.
  bool contacStt = true;

  /// The finger is down and the hand's body moves faster than 0.2 units per second.
  bool IsHandMove();
  /// Ends the level if a trap crosses the pull-back line.
  void CheckMove();
  /// Starts or stops the status indicator's timer at finger down (true) or up (false).
  void ManagerStt(bool model);
  /// The player loses now; nothing once the level is decided.
  void Thua();
  /// Begins the pull-back along the arm's bends.
  void MoveAgaint();
  /// The next point of the pull-back, or home.
  void SetTarget();
  /// Tweens the status indicator in or out, as contacStt says.
  void ShowOff();
  /// Waits Giay seconds, then ShowOff.
  eng::Routine DemGiay(float Giay);

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;

  static void Reflect(eng::Fields<DragHand>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void TurnShoulder();
  void TurnHandTowardTarget(float dt);
  void StepPullBack(float dt);
  void FingerDown();
  void Steer(float dt);
  void FingerUp();
  /// The pointer in world units, through the main camera; false without one.
  bool PointerWorld(eng::Vec2& out) const;
  eng::Vec2 HandPosition() const;
  eng::Vec3 WristPosition() const;
  void SetArmColor(eng::Color c);
  void SetVelocity(eng::Vec2 v);
  void SetShown(eng::GameObject* object, bool shown);
  /// The rope's band goes to the arm's renderer.
  void DrawArm();

  void Grab(eng::GameObject& touched);
  void TrapContact(eng::GameObject& trap, eng::Collider* trapCollider, eng::Vec2 at);
  void ShowImpactAt(eng::Vec2 at);
  /// The last step of the pull-back: home with a catch decides the level.
  void ArrivedHome();
  void DropHeldTarget();
  bool LevelBlocked() const;
};
