#pragma once
// SungTuyetlv17: a snow gun. When the hand (an object whose name contains "Hand") comes into
// its trigger, the trigger goes off and the snow puffs up to scalebulet; the puffed snow is
// what the hand must then keep clear of.

#include "core/level/trap_game.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/game_object.h"

class SungTuyetlv17 : public TrapGame, public eng::TriggerHandler {
 public:
  // Set on the component.
  /// The snow.
  eng::Ref<eng::GameObject> tuyet;
  /// The trigger.
  eng::Ref<eng::Collider> boxme;
  /// The snow's scale on x and y after the puff.
  float scalebulet = 1;
  /// Set on the component, optional: played through the sound manager at each puff.
  eng::Asset<eng::AudioClip> soundHit;

  /// Puffs the snow.
  void HitMe() override;

  void OnTriggerEnter(eng::Collider& other) override;

  static void Reflect(eng::Fields<SungTuyetlv17>& f);
};
