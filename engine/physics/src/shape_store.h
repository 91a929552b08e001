#pragma once
// Room for the one Box2D shape a collider builds. Private to engine/physics.

#include <box2d/box2d.h>

namespace eng {

struct ShapeStore {
  b2PolygonShape polygon;
  b2CircleShape circle;
  b2ChainShape chain;
  b2Shape* shape = nullptr;  ///< one of the above once built
};

}  // namespace eng
