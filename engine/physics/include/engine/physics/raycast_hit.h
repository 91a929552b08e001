#pragma once
// Results and filters of the physics world's queries.

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace eng {

class Collider;
class GameObject;

/// What a query looks at.
struct QueryFilter {
  LayerMask layerMask = kDefaultQueryMask;  ///< layers whose colliders are seen
  bool hitTriggers = true;                  ///< false skips trigger colliders
};

struct RaycastHit {
  Vec2 point;                    ///< world units, on the collider's surface
  Vec2 normal;                   ///< unit, the surface normal at the point
  float distance = 0;            ///< world units from the cast's origin along its direction
  float fraction = 0;            ///< distance as a share of the cast's length, 0 to 1
  Collider* collider = nullptr;  ///< never null in a reported hit
  GameObject* gameObject() const;
};

}  // namespace eng
