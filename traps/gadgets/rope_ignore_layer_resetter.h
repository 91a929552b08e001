#pragma once
// RopeIgnoreLayerResetter: moves a rope part to the layer that line casts skip unless asked, so
// the arm's own crossing tests never meet it.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class RopeIgnoreLayerResetter : public eng::Component {
 public:
  static void Reflect(eng::Fields<RopeIgnoreLayerResetter>&) {}

 protected:
  void Start() override;
};
