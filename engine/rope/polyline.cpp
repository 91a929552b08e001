/*
 * Holds a line's points behind range checks, so a stale index or a negative count does not touch
 * memory outside the list.
 */
#include "engine/rope/polyline.h"

namespace eng {

void Polyline::Reflect(Fields<Polyline>& f) {
  f.Add("points", &Polyline::points_);
  f.Add("startWidth", &Polyline::startWidth);
  f.Add("endWidth", &Polyline::endWidth);
  f.Add("color", &Polyline::color);
}

void Polyline::SetPositionCount(int count) {
  // Cast without the clamp, a negative count would become a huge size.
  points_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

Vec3 Polyline::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)];
}

void Polyline::SetPosition(int index, Vec3 point) {
  if (index < 0 || index >= positionCount()) return;
  points_[static_cast<size_t>(index)] = point;
}

}  // namespace eng
