#pragma once
// A collider's outline in world units, as the physics world holds it now: what wraps round
// colliders (the rope) reads it through PhysicsWorld::ReadOutline.

#include <vector>

#include "engine/core/math.h"

namespace eng {

struct ColliderOutline {
  enum class Kind { None, Polygon, Circle, Segments };
  Kind kind = Kind::None;
  /// Polygon: its corners in order. Segments (chains and edges): each segment's two ends.
  std::vector<Vec2> points;
  /// Polygon: its centroid. Circle: its centre.
  Vec2 centre;
  float radius = 0;  ///< circle
};

}  // namespace eng
