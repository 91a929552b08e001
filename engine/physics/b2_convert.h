#pragma once
// Conversions between our math types and Box2D's. Private to engine/physics and engine/rope.

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"

namespace eng {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline b2Vec2 ToB2(Vec3 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

/// Turn about the view axis (z) of a rotation, in radians: where it takes the x axis.
inline float PlanarAngle(const Quat& q) {
  Vec3 x = q * Vec3{1, 0, 0};
  return std::atan2(x.y, x.x);
}

/// The rotation q turned about z so that its planar angle becomes angle (radians).
inline Quat WithPlanarAngle(const Quat& q, float angle) {
  float delta = (angle - PlanarAngle(q)) * kRad2Deg;
  return Quat::AngleAxis(delta, {0, 0, 1}) * q;
}

class Collider;

/// The collider a fixture was made for (stored in the fixture's user data).
inline Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

}  // namespace eng
