/*
 * Shared basics of drawable interface elements: their final colour, a rectangular pointer test and
 * the corners of a quad.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
  // Null when the object has a plain transform, in which case Raycast reports a miss.
  return dynamic_cast<RectTransform*>(transform());
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::Raycast(Vec2 pixels) const {
  RectTransform* rt = rectTransform();
  return rt && rt->screenRect().Contains(pixels);
}

void QuadCorners(const RectTransform& rt, Rect local, Vec3 (&out)[4]) {
  // Corners go round the rectangle from (x, y), so neighbouring entries share an edge.
  out[0] = rt.TransformPoint({local.x, local.y, 0});
  out[1] = rt.TransformPoint({local.x + local.width, local.y, 0});
  out[2] = rt.TransformPoint({local.x + local.width, local.y + local.height, 0});
  out[3] = rt.TransformPoint({local.x, local.y + local.height, 0});
}

}  // namespace eng
