#pragma once
// PiranhaTrap: a fish that leaps out of the water and dives back, over and over. It is
// dangerous only above the water line: its collider is on from the moment it rises through the
// line until it falls back through it. The hand loses on the collider (its tag), not here.

#include "engine/physics/collider.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/time/routine.h"

class PiranhaTrap : public eng::Component {
 public:
  // Set on the component in the level template.
  /// Seconds after start before the fish first moves.
  float delayMove = 2;
  /// Travel speed of the fish, units per second.
  float moveSpeed = 0.25f;
  /// The height of the top of the leap.
  eng::Ref<eng::Transform> posUp;
  /// The height of the bottom of the dive.
  eng::Ref<eng::Transform> posDown;
  /// The height of the water line.
  eng::Ref<eng::Transform> posZero;
  /// The fish; its object is the one that moves.
  eng::Ref<eng::SpriteRenderer> fish;
  /// The two frames of the fish's swimming.
  eng::Asset<eng::Sprite> fishSprite1, fishSprite2;
  /// The fish's dangerous collider.
  eng::Ref<eng::Collider> fishCollider;

  /// Seconds between frame swaps.
  static constexpr float timeSwapSprite = 0.25f;
  /// Seconds the fish rests at the bottom of its dive.
  static constexpr float restBelow = 2;

  // Run state.
  /// +1 rising, -1 falling.
  float direction = 1;
  /// Seconds to the next frame swap.
  float currentTime = 0;

  /// The fish's per-frame routine, not started.
  eng::Routine IEUpdate();

  static void Reflect(eng::Fields<PiranhaTrap>& f);

 protected:
  void Start() override;

 private:
  void SwapFrame();
};
