#pragma once
// OutDestroyer: removes its object once it has fallen out of the level, below the world height
// kFloor.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class OutDestroyer : public eng::Component {
 public:
  /// World units: an object below this height is gone for good.
  static constexpr float kFloor = -200;

  static void Reflect(eng::Fields<OutDestroyer>&) {}

 protected:
  void Update() override;
};
