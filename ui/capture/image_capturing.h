#pragma once
// ImageCapturing: the share picture of a solved level.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class ImageCapturing : public eng::Component {
 public:
  /// Asks for a picture of rect (screen pixels from the bottom left); returns at once.
  void TakeLevelScreenshot(eng::Rect rect);

  static void Reflect(eng::Fields<ImageCapturing>&) {}
};
