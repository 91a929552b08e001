#pragma once
// CanvasScaler: how many screen pixels one canvas unit covers. With ScaleWithScreenSize the
// canvas is authored at a reference resolution and scaled to the real screen by a blend of
// the width and height ratios, taken in log space so that a screen twice as wide and half as
// high as the reference keeps scale 1 at match 0.5.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"

namespace eng {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;  ///< how the factor is chosen
  float scaleFactor = 1;                 ///< pixels per canvas unit with ConstantPixelSize
  Vec2 referenceResolution{1080, 1920};  ///< pixels the canvas is authored at
  float matchWidthOrHeight = 0;          ///< 0 follows the width ratio, 1 the height ratio

  /// Pixels per canvas unit on a screen of the given size in pixels.
  float ScaleFactorFor(Vec2 screenPixels) const;

  static void Reflect(Fields<CanvasScaler>& f);
};

}  // namespace eng
