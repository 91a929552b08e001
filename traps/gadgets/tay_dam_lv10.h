#pragma once
// tayDamlv10: a spring-loaded fist. When the hand (an object whose name contains "Hand") comes
// into its trigger, the fist shoots out to PosUp and springs back to posDow, 0.2 s in all; the
// trigger is off meanwhile, so it punches again only once it is back.

#include "core/level/trap_game.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

class tayDamlv10 : public TrapGame, public eng::TriggerHandler {
 public:
  // Set on the component.
  /// The fist's rest position.
  eng::Ref<eng::Transform> posDow;
  /// The end of the punch.
  eng::Ref<eng::Transform> PosUp;
  /// The fist that moves.
  eng::Ref<eng::GameObject> TayDam;

  /// Set on the component, optional: played through the sound manager at each punch.
  eng::Asset<eng::AudioClip> soundHit;
  /// Found at start: the trigger that sets off the punch.
  eng::Ref<eng::Collider> boxme;
  /// Run state: a punch runs.
  bool CheckVa = false;

  /// Starts a punch, unless one runs.
  void HitMe() override;
  /// Pulls the fist back to its rest and re-arms once there.
  void NenLoxo();
  /// Re-arms at once.
  void BatLai();

  void OnTriggerEnter(eng::Collider& other) override;

  static void Reflect(eng::Fields<tayDamlv10>& f);

 protected:
  void Start() override;
};
