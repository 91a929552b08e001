/*
 * Registers the rigid body, the box, circle, polygon and edge colliders, and the distance and
 * fixed joints with the given registry, each under a string equal to its type name.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>("RigidBody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<CircleCollider>("CircleCollider");
  registry.Register<PolygonCollider>("PolygonCollider");
  registry.Register<EdgeCollider>("EdgeCollider");
  registry.Register<DistanceJoint>("DistanceJoint");
  registry.Register<FixedJoint>("FixedJoint");
}

}  // namespace eng
