#pragma once
// BoomLv9: a bomb. The hand's touch (its object named exactly "Hand") or a neighbour's blast
// sets it off: its blast zone shows, the bombs it lists go off with it (each once), its sprite
// fades and the explosion bursts out of nothing and vanishes again.
//
// Child 0 is the explosion picture (kept at scale 0), child 1 the blast zone.

#include <vector>

#include "core/level/trap_game.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

class BoomLv9 : public TrapGame, public eng::TriggerHandler, public eng::CollisionHandler {
 public:
  /// Set on the component: the bombs that go off together with this one.
  std::vector<eng::Ref<BoomLv9>> bomTrum;

  // Found at start.
  /// The bomb's own sprite.
  eng::Ref<eng::SpriteRenderer> sprme;
  /// The explosion picture (child 0).
  eng::Ref<eng::GameObject> Effect;
  /// The blast zone (child 1), shown when the bomb explodes.
  eng::Ref<eng::GameObject> BoxPhu;
  /// The bomb's own collider.
  eng::Ref<eng::Collider> boxme;

  /// Run state: the bomb has exploded.
  bool Khoa = false;

  /// Explodes the bomb, once.
  void No();
  void HitMe() override;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;

  static void Reflect(eng::Fields<BoomLv9>& f);

 protected:
  void Start() override;
};
