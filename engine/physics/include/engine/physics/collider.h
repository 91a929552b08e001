#pragma once
// Collider: a shape in the physics world. It belongs to the nearest enabled RigidBody on its
// object or up the hierarchy, and is static without one. The object's world scale scales the
// shape. Triggers report overlaps instead of pushing back.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_handles.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {
struct ShapeStore;
}

namespace eng {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  Collider() = default;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Kilograms per square unit, for the mass of dynamic bodies.
  float density() const { return density_; }
  void SetDensity(float density);
  float friction() const { return friction_; }
  void SetFriction(float friction);

  /// The body the collider moves with, null when it is static.
  RigidBody* attachedRigidbody() const;
  /// Whether the collider is in the simulation: false while disabled or when the shape is
  /// unusable.
  bool hasFixture() const { return fixture_ != nullptr; }
  /// The simulated fixture, null while there is none. For engine/physics.
  FixtureHandle* fixtureHandle() const { return fixture_; }

  template <class C>
  static void Reflect(Fields<C>& f) {
    f.Add("isTrigger", &C::isTrigger_);
    f.Add("density", &C::density_);
    f.Add("friction", &C::friction_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  /// World placement of the body a fixture is built on. Public for the shape builders.
 public:
  struct HostFrame {
    Vec2 origin;      ///< world units
    float angle = 0;  ///< radians
    /// A world point in the host body's frame.
    Vec2 Local(Vec2 world) const;
  };
  /// Builds the shape from the collider's parameters and its transform, in the host's frame.
  /// Returns null, or why the parameters make no usable shape.

 protected:
  virtual const char* BuildShape(const HostFrame& host, ShapeStore& out) const = 0;
  /// Shape parameters changed: rebuild before the next query or step.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;

  void Attach();
  void Detach();
  void BuildFixture();
  void DestroyFixture();
  /// Follows re-parenting, added or removed bodies, moved transforms and changed shapes.
  void Sync();
  RigidBody* FindOwner() const;
  /// The host body's frame: the owner body's placement, own (this object's) on a static body of
  /// its own, the world's on the shared static body.
  HostFrame HostPlacement(const Transform::WorldPlacement& own) const;
  /// A static collider moved by code: its fixture goes to the new place.
  void MoveStaticFixture(const Transform::WorldPlacement& world);
  /// Box2D let go of the fixture because its body went away.
  void FixtureLost();

  bool isTrigger_ = false;
  float density_ = 1;
  float friction_ = 0.4f;

  PhysicsWorld* world_ = nullptr;
  RigidBody* owner_ = nullptr;
  BodyHandle* hostBody_ = nullptr;       // the RigidBody's body, or a static one
  BodyHandle* ownStaticBody_ = nullptr;  // a static collider moved while touching something
  FixtureHandle* fixture_ = nullptr;
  bool shapeDirty_ = false;
  bool reportedBadShape_ = false;
  uint64_t syncedVersion_ = 0;
  uint64_t syncedOwnerGeneration_ = 0;
  Vec3 relPosition_;  // placement relative to the host body when the fixture was built
  float relAngle_ = 0;
  Vec3 builtScale_{1, 1, 1};
  size_t slot_ = 0;
  int32_t treeKey_ = 0;      // which of the world's query trees holds the fixture
  int32_t treeHandle_ = -1;  // the fixture's place in that tree
};

}  // namespace eng
