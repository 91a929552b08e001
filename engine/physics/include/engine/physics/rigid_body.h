#pragma once
// RigidBody: makes its object a body of the physics world. Colliders on the object and below it
// (down to the next RigidBody) move with it. Dynamic bodies are moved by the simulation and
// written back to their transform after each step; kinematic bodies move by their velocity;
// code that moves the transform moves the body before the next step.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_handles.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

class RigidBody : public Component {
 public:
  RigidBody() = default;

  BodyType bodyType() const { return bodyType_; }
  void SetBodyType(BodyType type);
  /// Units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Radians per second.
  float angularVelocity() const;
  void SetAngularVelocity(float w);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  /// Continuous collision against other moving bodies, for fast small bodies.
  bool bullet() const { return bullet_; }
  void SetBullet(bool bullet);
  /// Kilograms; 0 lets the colliders' density decide.
  float mass() const;
  void SetMass(float mass);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);

  /// The simulated body, null while disabled. For engine/physics.
  BodyHandle* bodyHandle() const { return body_; }

  static void Reflect(Fields<RigidBody>& f);

  /// Sets the mass again after the colliders changed (Box2D recomputes it from density).
  void ApplyMass();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  friend class PhysicsWorld;

  void CreateBody();
  void DestroyBody();
  void ApplySettings();
  /// Gives the Box2D body the type, unless it has it already.
  void TakeType(BodyType type);
  /// Pushes a transform changed by code into the body.
  void PushTransform();
  /// Writes a simulated body's placement to its transform.
  void PullTransform();

  BodyType bodyType_ = BodyType::Dynamic;
  Vec2 velocity_;  // kept while there is no body
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  bool fixedRotation_ = false;
  bool bullet_ = false;
  float mass_ = 0;
  float linearDamping_ = 0;

  BodyHandle* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  uint64_t writtenVersion_ = 0;  // transform version after our last write or push
  // The placement last pushed into the body and the transform's version then: while both
  // stand, the body's placement is still the transform's and there is nothing to pull.
  bool pushStands_ = false;
  Vec2 pushedPosition_;
  float pushedAngle_ = 0;
  uint64_t pushedVersion_ = 0;
  size_t slot_ = 0;  // index in the world's body list
  // Where the world's query tree last saw the body.
  Vec2 treePosition_;
  float treeAngle_ = 0;
};

}  // namespace eng
