/*
 * Keeps a Box2D body in step with its component. OnEnable makes the body from the fields and the
 * transform; OnDisable saves its velocities and destroys it. Setters write the field and, while
 * there is a body, the body too, so the fields carry the settings from one body to the next.
 * PushTransform takes transform changes into Box2D and PullTransform brings the simulated
 * placement back. Both record the transform's version, so that a pull is not mistaken for an
 * outside move at the next push.
 */
#include "engine/physics/rigid_body.h"

#include <box2d/box2d.h>

#include "b2_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace eng {

static b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  // Dynamic shares this return with any value outside the enum.
  return b2_dynamicBody;
}

void RigidBody::Reflect(Fields<RigidBody>& f) {
  f.Enum("bodyType", &RigidBody::bodyType_,
         {{"Static", BodyType::Static},
          {"Kinematic", BodyType::Kinematic},
          {"Dynamic", BodyType::Dynamic}});
  f.Add("gravityScale", &RigidBody::gravityScale_);
  f.Add("fixedRotation", &RigidBody::fixedRotation_);
  f.Add("bullet", &RigidBody::bullet_);
  f.Add("mass", &RigidBody::mass_);
  f.Add("linearDamping", &RigidBody::linearDamping_);
}

void RigidBody::OnEnable() {
  CreateBody();
}

void RigidBody::OnDisable() {
  DestroyBody();
}

void RigidBody::Start() {
  // Content may have written the fields after the body was made.
  ApplySettings();
}

void RigidBody::CreateBody() {
  world_ = &PhysicsWorld::Of(scene());
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  const Transform::WorldPlacement world = transform()->worldPlacement();
  def.position = eng::ToB2(world.position);
  def.angle = PlanarAngle(world.rotation);
  def.linearVelocity = eng::ToB2(velocity_);
  def.angularVelocity = angularVelocity_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = Handle<BodyHandle>(B2World(*world_).CreateBody(&def));
  // The definition already carried this placement, so the next PushTransform has nothing to write
  // until the transform changes again.
  writtenVersion_ = transform()->version();
  pushStands_ = false;
  ApplySettings();
  world_->AddBody(this);
  world_->BodiesChanged();
}

// Does nothing without a body, so a second call is harmless. The velocities are read first because
// they go with the body; CreateBody hands them to the next one.
void RigidBody::DestroyBody() {
  if (!body_ || !world_) return;
  velocity_ = FromB2(B2(body_)->GetLinearVelocity());
  angularVelocity_ = B2(body_)->GetAngularVelocity();
  world_->RemoveBody(this);
  b2Body* body = B2(body_);
  // Cleared before the destruction, so that whatever calls back during it finds no body here and
  // reads the saved fields instead.
  body_ = nullptr;
  B2World(*world_).DestroyBody(body);  // its colliders and joints hear of it and let go
  world_->BodiesChanged();
  world_->DeliverEvents();
}

void RigidBody::ApplySettings() {
  if (!body_) return;
  TakeType(bodyType_);
  B2(body_)->SetGravityScale(gravityScale_);
  B2(body_)->SetFixedRotation(fixedRotation_);
  B2(body_)->SetBullet(bullet_);
  B2(body_)->SetLinearDamping(linearDamping_);
  // Comes last: changing the type or the fixed rotation makes Box2D work the mass out from the
  // fixtures again, which would wipe out the chosen one.
  ApplyMass();
}

// A mass of zero or less keeps what Box2D computed from the fixtures. Otherwise the inertia scales
// with the mass, as if the density had changed: mass 2 with inertia 0.5, set to 6, gives inertia
// 1.5. The centre of mass stays put.
void RigidBody::ApplyMass() {
  if (!body_ || mass_ <= 0 || B2(body_)->GetType() != b2_dynamicBody) return;
  b2MassData data;
  B2(body_)->GetMassData(&data);
  float old = data.mass;
  data.I = old > 0 ? data.I * (mass_ / old) : data.I;
  data.mass = mass_;
  B2(body_)->SetMassData(&data);
}

void RigidBody::SetBodyType(BodyType type) {
  bodyType_ = type;
  if (!body_) return;
  TakeType(type);
  ApplyMass();
}

void RigidBody::TakeType(BodyType type) {
  b2Body* body = B2(body_);
  // Returning here leaves a parked kinematic body parked when its settings are merely applied
  // again.
  if (body->GetType() == ToB2(type)) return;
  // Only a kinematic body is ever parked out of the broad phase (see the world's
  // ParkIdleKinematicBodies): one that becomes another kind comes back first.
  body->SetEnabled(true);
  body->SetType(ToB2(type));
}

Vec2 RigidBody::velocity() const {
  return body_ ? FromB2(B2(body_)->GetLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) B2(body_)->SetLinearVelocity(eng::ToB2(v));
}

float RigidBody::angularVelocity() const {
  return body_ ? B2(body_)->GetAngularVelocity() : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float w) {
  angularVelocity_ = w;
  if (body_) B2(body_)->SetAngularVelocity(w);
}

void RigidBody::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) B2(body_)->SetGravityScale(scale);
}

void RigidBody::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) B2(body_)->SetFixedRotation(fixed);
}

void RigidBody::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) B2(body_)->SetBullet(bullet);
}

float RigidBody::mass() const {
  return body_ ? B2(body_)->GetMass() : mass_;
}

void RigidBody::SetMass(float mass) {
  mass_ = mass;
  if (body_) {
    // Back to the fixtures' own mass first, so that a mass of zero or less drops an earlier
    // override.
    B2(body_)->ResetMassData();
    ApplyMass();
  }
}

void RigidBody::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_) B2(body_)->SetLinearDamping(damping);
}

// Needs a live body. An unchanged version means no one moved the transform since the last push or
// pull, and the body is left alone.
void RigidBody::PushTransform() {
  uint64_t version = transform()->version();
  if (version == writtenVersion_) return;
  const Transform::WorldPlacement world = transform()->worldPlacement();
  const float angle = PlanarAngle(world.rotation);
  B2(body_)->SetTransform(eng::ToB2(world.position), angle);
  B2(body_)->SetAwake(true);
  writtenVersion_ = version;
  pushStands_ = true;
  // Read back from the body, so that PullTransform can compare the floats exactly.
  pushedPosition_ = FromB2(B2(body_)->GetPosition());
  pushedAngle_ = B2(body_)->GetAngle();
  pushedVersion_ = version;
}

// Needs a live body. Static and sleeping bodies have not been moved by the step, so they are
// skipped.
void RigidBody::PullTransform() {
  if (B2(body_)->GetType() == b2_staticBody || !B2(body_)->IsAwake()) return;
  Transform* t = transform();
  // A body moved only by code (a saw on a tween) is where it was pushed: its transform already
  // holds that placement, and reading the angle back would cost an arc tangent a step.
  b2Vec2 q = B2(body_)->GetPosition();
  if (pushStands_ && q.x == pushedPosition_.x && q.y == pushedPosition_.y &&
      B2(body_)->GetAngle() == pushedAngle_ && t->version() == pushedVersion_) {
    return;
  }
  pushStands_ = false;
  Vec3 p = t->position();
  // Only the plane belongs to Box2D: z keeps its value, and equal coordinates are not written
  // again.
  if (p.x != q.x || p.y != q.y) t->SetPosition({q.x, q.y, p.z});
  if (!fixedRotation_) {
    Quat r = t->rotation();
    float angle = B2(body_)->GetAngle();
    if (PlanarAngle(r) != angle) t->SetRotation(WithPlanarAngle(r, angle));
  }
  // Without this the next PushTransform would take the writes above for an outside move, and would
  // set the body's placement and wake it for nothing.
  writtenVersion_ = t->version();
}

}  // namespace eng
