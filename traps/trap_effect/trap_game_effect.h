#pragma once
// TrapGameEffect: the one configurable trap most hazards are built from. Its kind (trap) picks
// one of nine behaviours: blinking sprites, objects that slide out and back when the hand comes
// near, an alarm lit by a touch, one-shot skeleton animations, delayed showing and hiding after a
// touch, a blinking part, a growing and shrinking part, a watching figure that catches a moving
// hand, and a group of objects blinking together.
//
// A trap never ends the level itself: the hand loses when it touches a collider tagged "Player"
// or "Player2" and calls HitMe() first. The watching figure (DOLL) is the exception; it makes
// the hand lose when the hand moves while it watches.

#include <string>
#include <vector>

#include "core/level/trap_game.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/routine.h"
#include "engine/time/routines.h"

class DragHand;

/// The behaviours of TrapGameEffect, stored as a 32-bit int.
enum class TRAP_ALL : int {
  SWITCHSPRITE = 0,  ///< alternates two sprites every speed seconds
  TRAPMOVE = 1,      ///< a touch slides objMove out to pos1 and back to pos2
  BAODONG = 2,       ///< a touch lights the alarm sprite and the alarm part
  SETANI = 3,        ///< starts one-shot skeleton animations
  ACTIVE = 4,        ///< a touch shows objectShow and hides objectOff after their delays
  ACTIVECONTAC = 5,  ///< the first child blinks every speed seconds
  TRAPSCALE = 6,     ///< grows to ScaleToTrap and shrinks to 0, over and over
  DOLL = 7,          ///< a figure that catches the hand moving while it watches
  SHOWHIDE = 8,      ///< objectShow blinks in step with its first entry
};

class TrapGameEffect : public TrapGame, public eng::TriggerHandler {
 public:
  // Set on the component in the level template.
  /// Which behaviour this component performs.
  TRAP_ALL trap = TRAP_ALL::SWITCHSPRITE;
  /// SWITCHSPRITE, BAODONG: the two sprites; spr1 is the alarm sprite of BAODONG.
  eng::Asset<eng::Sprite> spr1, spr2;
  /// SWITCHSPRITE, BAODONG: the renderer whose sprite is switched.
  eng::Ref<eng::SpriteRenderer> Sprme;
  /// TRAPMOVE: where objMove[i] slides out to (pos1[i]) and back to (pos2[i]).
  std::vector<eng::Ref<eng::Transform>> pos1, pos2;
  /// TRAPMOVE: the objects that slide.
  std::vector<eng::Ref<eng::GameObject>> objMove;
  /// ACTIVE: seconds from the touch to showing objectShow and to hiding objectOff.
  float delayShow = 0, delayOff = 0;
  /// Seconds: the period of every repeating routine and the length of each TRAPMOVE slide.
  float speed = 0;
  /// SETANI: skeletons to start.
  std::vector<eng::Ref<eng::SkeletonAnimation>> Chay;
  /// SETANI: the animation each skeleton of Chay plays (index-matched).
  std::vector<std::string> nameAnim;
  /// ACTIVE, SHOWHIDE: objects to show; DOLL: the poses (0 looking away, 1 watching, 2 caught).
  std::vector<eng::Ref<eng::GameObject>> objectShow;
  /// ACTIVE: objects to hide.
  std::vector<eng::Ref<eng::GameObject>> objectOff;
  /// DOLL: the level's hand, watched by the figure.
  eng::Ref<DragHand> hand;
  /// TRAPSCALE: the uniform local scale of the grown state.
  float ScaleToTrap = 1;

  // Run state.
  /// BAODONG, ACTIVECONTAC: the alarm part, the object's first child at start (if any).
  eng::Ref<eng::GameObject> BoxBaoDong;
  /// DOLL: the running watch routine, or none.
  eng::RoutineHandle coUpdateDoll;
  /// TRAPMOVE: a slide cycle is running; touches are ignored until it ends.
  bool Block = false;

  /// The trap's reaction to a touch (TRAPMOVE, BAODONG and ACTIVE react; the others do not).
  void HitMe() override;
  /// TRAPMOVE: one slide cycle, out to pos1 and back to pos2; ignored while one runs.
  void MoveTrap();

  // The timed routines, bound to this component and not yet started.
  eng::Routine PlaySwitchSprite();
  eng::Routine PlayactiveContrac();
  eng::Routine TrapScale();
  eng::Routine DollLock();
  eng::Routine IEShowHide();
  eng::Routine IEUpdateDoll();

  /// The hand coming into the trap's own trigger sets the trap off (without losing).
  void OnTriggerEnter(eng::Collider& other) override;

  static void Reflect(eng::Fields<TrapGameEffect>& f);

 protected:
  void Start() override;

 private:
  /// The index-matched lists are long enough for the kind; otherwise one error line.
  bool ContentFits() const;
  void ShowOnlyPose(int pose);
  void StopWatching();
  void CatchHand();

  bool fits_ = true;
};
