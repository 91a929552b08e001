#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::Raycast(Vec2 pixels) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // A graphic scaled or sized to nothing (a closed settings group) takes no press, not even at
  // the single point its rectangle shrinks to.
  Rect r = rt->screenRect();
  return r.width > 0 && r.height > 0 && r.Contains(pixels);
}

void QuadCorners(const RectTransform& rt, Rect local, Vec3 (&out)[4]) {
  out[0] = rt.TransformPoint({local.x, local.y, 0});
  out[1] = rt.TransformPoint({local.x + local.width, local.y, 0});
  out[2] = rt.TransformPoint({local.x + local.width, local.y + local.height, 0});
  out[3] = rt.TransformPoint({local.x, local.y + local.height, 0});
}

}  // namespace eng
