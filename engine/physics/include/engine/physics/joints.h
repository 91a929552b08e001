#pragma once
// Joints between the body on the joint's object and a connected body (or a fixed point of the
// world when none is set). Adding a joint adds a RigidBody to its object if it has none.
// A disabled joint holds nothing; enabling it connects the bodies afresh.

#include "engine/core/math.h"
#include "engine/physics/physics_handles.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;

class Joint : public Component {
 public:
  RigidBody* connectedBody() const { return connectedBody_.get(); }
  /// Null ties the body to a fixed point of the world.
  void SetConnectedBody(RigidBody* body);
  /// Whether the two connected bodies may still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  /// The simulated joint, null while disabled or before the next step. For engine/physics.
  JointHandle* jointHandle() const { return joint_; }

  template <class C>
  static void Reflect(Fields<C>& f) {
    f.Add("connectedBody", &C::connectedBody_);
    f.Add("enableCollision", &C::enableCollision_);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// Creates the simulated joint between the two bodies (both exist).
  virtual JointHandle* CreateJoint(BodyHandle* self, BodyHandle* other) = 0;
  void MarkDirty();

 private:
  friend class PhysicsWorld;

  void Rebuild();
  void DestroyJoint();

  Ref<RigidBody> connectedBody_;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  JointHandle* joint_ = nullptr;
  BodyHandle* jointSelf_ = nullptr;  // the bodies the joint was made with
  BodyHandle* jointOther_ = nullptr;
  bool dirty_ = true;
  size_t slot_ = 0;
};

/// Holds the two bodies at a distance: the one they had when connected, unless one is set.
class DistanceJoint : public Joint {
 public:
  /// World units between the two body origins.
  float distance() const { return distance_; }
  /// Sets the distance and stops measuring it at connection.
  void SetDistance(float distance);
  /// Measure the distance each time the bodies are connected (the default).
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool automatic);
  /// Only the longest distance is kept (a slack rope) instead of the exact one (a rod).
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool maxOnly);

  static void Reflect(Fields<DistanceJoint>& f);

 protected:
  JointHandle* CreateJoint(BodyHandle* self, BodyHandle* other) override;

 private:
  float distance_ = 1;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};

/// Welds the two bodies together as they stand when connected.
class FixedJoint : public Joint {
 public:
  static void Reflect(Fields<FixedJoint>& f);

 protected:
  JointHandle* CreateJoint(BodyHandle* self, BodyHandle* other) override;
};

}  // namespace eng
