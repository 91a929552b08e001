/*
 * Ties joint components to the Box2D joints that stand for them. Setters only store a value and
 * mark the joint dirty; the world's transform sync, once bodies and colliders are up to date,
 * calls Rebuild, which drops the old Box2D joint and has the subclass's CreateJoint make one
 * between the current bodies.
 */
#include "engine/physics/joints.h"

#include <box2d/box2d.h>

#include "b2_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace eng {

void Joint::Awake() {
  // A joint needs a body of its own to hold on by.
  if (!GetComponent<RigidBody>()) gameObject()->AddComponent<RigidBody>();
}

void Joint::OnEnable() {
  world_ = &PhysicsWorld::Of(scene());
  world_->AddJoint(this);
  MarkDirty();
}

void Joint::MarkDirty() {
  dirty_ = true;
  if (world_) world_->NoteChange();
}

void Joint::OnDisable() {
  DestroyJoint();
  if (world_) world_->RemoveJoint(this);
}

void Joint::Start() {
  MarkDirty();
}

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  MarkDirty();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  MarkDirty();
}

// The handle may already be null here: the world's destruction listener clears it when Box2D
// destroys the joint along with a body.
void Joint::DestroyJoint() {
  if (joint_ && world_) B2World(*world_).DestroyJoint(B2(joint_));
  joint_ = nullptr;
  jointSelf_ = nullptr;
  jointOther_ = nullptr;
}

void Joint::Rebuild() {
  RigidBody* own = GetComponent<RigidBody>();
  BodyHandle* self = own ? own->bodyHandle() : nullptr;
  BodyHandle* other = connectedBody_ ? connectedBody_->bodyHandle() : world_->groundBody();
  // Comparing handles catches a body that was made anew without any setter being called. With no
  // joint yet this test fails, so a joint still waiting for a body is tried again at each sync.
  if (!dirty_ && joint_ && self == jointSelf_ && other == jointOther_) return;
  dirty_ = false;
  DestroyJoint();
  if (!self || !other || self == other) return;
  joint_ = CreateJoint(self, other);
  B2(joint_)->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  jointSelf_ = self;
  jointOther_ = other;
}

void DistanceJoint::Reflect(Fields<DistanceJoint>& f) {
  Joint::Reflect(f);
  f.Add("distance", &DistanceJoint::distance_);
  f.Add("autoConfigureDistance", &DistanceJoint::autoConfigureDistance_);
  f.Add("maxDistanceOnly", &DistanceJoint::maxDistanceOnly_);
}

void DistanceJoint::SetDistance(float distance) {
  distance_ = distance;
  // Left on, the next rebuild would overwrite the given distance with a measured one.
  autoConfigureDistance_ = false;
  MarkDirty();
}

void DistanceJoint::SetAutoConfigureDistance(bool automatic) {
  autoConfigureDistance_ = automatic;
  MarkDirty();
}

void DistanceJoint::SetMaxDistanceOnly(bool maxOnly) {
  maxDistanceOnly_ = maxOnly;
  MarkDirty();
}

JointHandle* DistanceJoint::CreateJoint(BodyHandle* selfHandle, BodyHandle* otherHandle) {
  b2Body* self = B2(selfHandle);
  b2Body* other = B2(otherHandle);
  // Measured afresh at every rebuild: bodies at (0, 0) and (3, 4) give 5.
  if (autoConfigureDistance_) distance_ = b2Distance(self->GetPosition(), other->GetPosition());
  b2DistanceJointDef def;
  def.bodyA = self;
  def.bodyB = other;
  def.collideConnected = enableCollision();
  def.length = distance_;
  def.maxLength = distance_;
  // With a distance of 5, a minimum of 0 lets the bodies come closer but not further apart, like a
  // rope; equal limits make a rod.
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  return Handle<JointHandle>(self->GetWorld()->CreateJoint(&def));
}

void FixedJoint::Reflect(Fields<FixedJoint>& f) {
  Joint::Reflect(f);
}

JointHandle* FixedJoint::CreateJoint(BodyHandle* selfHandle, BodyHandle* otherHandle) {
  b2Body* self = B2(selfHandle);
  b2WeldJointDef def;
  // Takes the bodies' relative placement as it is now, so a rebuild welds them as they stand then.
  def.Initialize(self, B2(otherHandle), self->GetPosition());
  def.collideConnected = enableCollision();
  return Handle<JointHandle>(self->GetWorld()->CreateJoint(&def));
}

}  // namespace eng
