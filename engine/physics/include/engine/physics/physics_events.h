#pragma once
// What the physics world tells components about contacts. Events are collected during a step
// and delivered after it, to every component of both objects that implements a handler (and,
// for a collider that belongs to a rigid body elsewhere in the tree, of the body's object too).

#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class RigidBody;
class GameObject;

struct ContactPoint {
  Vec2 point;        ///< world units
  Vec2 normal;       ///< unit, from the other collider toward the receiving one
  float separation;  ///< world units, negative when overlapping
};

/// A contact between two solid colliders, as seen by one of them.
struct Collision {
  Collider* thisCollider = nullptr;    ///< the receiving side's collider
  Collider* collider = nullptr;        ///< the other collider
  RigidBody* rigidbody = nullptr;      ///< the other collider's body, null when static
  GameObject* gameObject = nullptr;    ///< the other collider's object
  Vec2 normal;                         ///< unit, from the other collider toward this one
  Vec2 relativeVelocity;               ///< units per second, other's velocity minus this one's
  std::vector<ContactPoint> contacts;  ///< empty for an exit
};

/// A trigger and another collider began or stopped overlapping. Either may be the trigger.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

/// Two solid colliders began or stopped touching.
class CollisionHandler {
 public:
  virtual ~CollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision& collision) = 0;
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace eng
