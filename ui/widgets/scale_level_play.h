#pragma once
// ScaleLevelPlay: shrinks a level's play area once, when it is created, so that it still fits
// across a screen narrower than 9:16. A 9:16 or wider screen leaves the object as it is. Later
// changes of the screen size are not followed.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class ScaleLevelPlay : public eng::Component {
 public:
  /// The aspect factor measured at creation (1 on a 9:16 screen); the scale is multiplied by
  /// it only when it is below 1.
  float scaleheight = 1;

  static void Reflect(eng::Fields<ScaleLevelPlay>&) {}

 protected:
  void Awake() override;
};
