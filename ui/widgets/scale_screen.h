#pragma once
// ScaleScreen: fits an object to the screen's width once, when it is created. x and y follow
// the aspect factor both ways (a narrower screen shrinks the object, a wider one grows it);
// depth is set to 1. Later changes of the screen size are not followed.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class ScaleScreen : public eng::Component {
 public:
  static void Reflect(eng::Fields<ScaleScreen>&) {}

 protected:
  void Awake() override;
};
