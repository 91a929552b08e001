#pragma once
// Polyline: a line drawn through a list of points with a width that runs from start to end.
// Data only; the renderer draws it while the component is active and enabled.

#include <vector>

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class Polyline : public Component {
 public:
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Grows with points at the origin, or drops the last points.
  void SetPositionCount(int count);
  /// World units; an index outside the line reads the origin.
  Vec3 GetPosition(int index) const;
  /// An index outside the line is ignored.
  void SetPosition(int index, Vec3 point);
  const std::vector<Vec3>& positions() const { return points_; }
  void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }

  float startWidth = 0.1f;  ///< world units at the first point
  float endWidth = 0.1f;    ///< world units at the last point
  Color color = Color::White();

  static void Reflect(Fields<Polyline>& f);

 private:
  std::vector<Vec3> points_;
};

}  // namespace eng
