#pragma once
// Walking a canvas's tree in drawing order (parents before children, children in order), with
// what the branch above each graphic says: its clip, its canvas groups' alpha and whether they
// let the pointer through. Drawing and pointer hit tests share it, so what is hit is what is
// seen. Nested canvases that sort on their own are left for their own walk.

#include <functional>

#include "engine/core/math.h"

namespace eng {

class Canvas;
class Graphic;

struct GraphicVisit {
  Graphic* graphic = nullptr;
  Rect clip;                   ///< screen pixels the graphic may show in
  bool clipped = false;        ///< a RectMask2D above it limits it to clip
  float groupAlpha = 1;        ///< product of the canvas groups' alphas above it
  bool blocksRaycasts = true;  ///< no canvas group above it lets the pointer through
};

/// Calls visit for every active, enabled graphic of the canvas, in drawing order.
void WalkCanvas(const Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit);

}  // namespace eng
