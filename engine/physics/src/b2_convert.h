#pragma once
// Conversions between our types and Box2D's: math types, and the opaque handles the public
// physics headers hold for Box2D's objects. Private to engine/physics.

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_handles.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace eng {

// A handle is the Box2D object's own address, under a type only this file turns back: B2 opens
// a handle, Handle<H> makes one.
template <class H>
struct Box2DOf;
template <>
struct Box2DOf<FixtureHandle> {
  using type = b2Fixture;
};
template <>
struct Box2DOf<BodyHandle> {
  using type = b2Body;
};
template <>
struct Box2DOf<JointHandle> {
  using type = b2Joint;
};
template <class H>
typename Box2DOf<H>::type* B2(H* handle) {
  return reinterpret_cast<typename Box2DOf<H>::type*>(handle);
}
template <class H>
H* Handle(typename Box2DOf<H>::type* object) {
  return reinterpret_cast<H*>(object);
}

/// The Box2D world behind a PhysicsWorld.
struct PhysicsWorld::Simulation {
  b2World world{b2Vec2(0.0f, -9.81f)};
};
inline b2World& B2World(PhysicsWorld& w) {
  return w.simulation().world;
}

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

/// The collider a fixture was made for (stored in the fixture's user data).
inline Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

/// The fixture of a collider and the body of a rigid body, null while they have none.
inline b2Fixture* FixtureOf(const Collider& c) {
  return B2(c.fixtureHandle());
}
inline b2Body* BodyOf(const RigidBody& b) {
  return B2(b.bodyHandle());
}

}  // namespace eng
