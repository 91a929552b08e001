#pragma once
// TargetEffect: a grab target's reaction to being grabbed. ACTIVE only changes the target's
// look; TARGET47 makes the grabbed object a collector that must sweep up nbtargetWin other
// targets on the way home, or the level is lost when the hand arrives.

#include <vector>

#include "core/level/trap_game.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/game_object.h"

class DragHand;

/// The kinds of grab target, stored as an int.
enum class TARGET_ALL : int {
  ACTIVE = 0,
  TARGET47 = 1,
};

class TargetEffect : public TrapGame, public eng::TriggerHandler {
 public:
  /// The kind.
  TARGET_ALL target = TARGET_ALL::ACTIVE;
  /// Activated when grabbed (empty entries skipped).
  std::vector<eng::Ref<eng::GameObject>> objectShow;
  /// Destroyed when grabbed (empty entries skipped).
  std::vector<eng::Ref<eng::GameObject>> objectOff;
  /// TARGET47: how many targets must be collected.
  int nbtargetWin = 0;
  /// TARGET47: the level's hand, found at start.
  eng::Ref<DragHand> Hand;
  /// TARGET47: this object's own collider, found at start.
  eng::Ref<eng::Collider> boxme;
  /// TARGET47: collecting is on.
  bool ContacDemTarget = false;
  /// TARGET47: targets collected so far.
  int demtarget = 0;

  void HitMe() override;
  void OnTriggerEnter(eng::Collider& other) override;

  static void Reflect(eng::Fields<TargetEffect>& f);

 protected:
  void Start() override;

 private:
  void ShowAndRemove();

  std::vector<eng::Ref<eng::GameObject>> collecting_;  // counted, not yet destroyed
};
