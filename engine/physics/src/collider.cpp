#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "b2_convert.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "shape_store.h"

namespace eng {

namespace {

// Below this scale on either axis a shape that physics cannot hold is taken as scaled away.
constexpr float kShrunkAway = 0.05f;

}  // namespace

Vec2 Collider::HostFrame::Local(Vec2 world) const {
  Vec2 d = world - origin;
  float c = std::cos(angle);
  float s = std::sin(angle);
  return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

void Collider::OnEnable() {
  Attach();
}

void Collider::OnDisable() {
  Detach();
  if (world_) world_->DeliverEvents();
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::SetDensity(float density) {
  density_ = density;
  MarkShapeDirty();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  if (fixture_) B2(fixture_)->SetFriction(friction);
}

void Collider::MarkShapeDirty() {
  shapeDirty_ = true;
  if (world_) world_->NoteChange();
}

RigidBody* Collider::attachedRigidbody() const {
  return owner_;
}

RigidBody* Collider::FindOwner() const {
  // Asked for every collider of a level as it loads: no list is made on the way up.
  for (GameObject* o = gameObject(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->destroyed()) continue;
      RigidBody* body = ComponentAs<RigidBody>(c.get());
      if (body && body->bodyHandle()) return body;
    }
  }
  return nullptr;
}

Collider::HostFrame Collider::HostPlacement(const Transform::WorldPlacement& own) const {
  if (!owner_ && !ownStaticBody_) return {};  // the shared static body sits at the origin
  const Transform::WorldPlacement world = owner_ ? owner_->transform()->worldPlacement() : own;
  return {world.position.xy(), PlanarAngle(world.rotation)};
}

void Collider::Attach() {
  world_ = &PhysicsWorld::Of(scene());
  owner_ = FindOwner();
  // Static colliders share one body, so that the step does no work for each of them.
  hostBody_ = owner_ ? owner_->bodyHandle() : world_->sharedStaticBody();
  world_->AddCollider(this);
  BuildFixture();
}

// Moving the fixture means making it anew. Its touches carry over to the new one, as they do
// for a body that is simply moved. One that touches something leaves the shared body for a body
// of its own, which from then on moves without new fixtures and so keeps its contacts' state.
void Collider::MoveStaticFixture(const Transform::WorldPlacement& world) {
  bool touching = fixture_ && world_->Touches(*this);
  world_->carrying_ = this;
  DestroyFixture();
  world_->carrying_ = nullptr;
  if (touching && !ownStaticBody_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(world.position);
    def.angle = PlanarAngle(world.rotation);
    ownStaticBody_ = Handle<BodyHandle>(B2World(*world_).CreateBody(&def));
    hostBody_ = ownStaticBody_;
  }
  BuildFixture();
}

void Collider::Detach() {
  if (!world_) return;
  DestroyFixture();
  if (ownStaticBody_) B2World(*world_).DestroyBody(B2(ownStaticBody_));
  ownStaticBody_ = nullptr;
  hostBody_ = nullptr;
  owner_ = nullptr;
  world_->RemoveCollider(this);
}

void Collider::BuildFixture() {
  shapeDirty_ = false;
  const Transform::WorldPlacement world = transform()->worldPlacement();
  if (ownStaticBody_)
    B2(ownStaticBody_)->SetTransform(ToB2(world.position), PlanarAngle(world.rotation));
  syncedVersion_ = transform()->version();
  syncedOwnerGeneration_ = world_->ownerGeneration();
  builtScale_ = world.scale;
  HostFrame host = HostPlacement(world);
  relPosition_ = Vec3(host.Local(world.position.xy()));
  relAngle_ = PlanarAngle(world.rotation) - host.angle;

  ShapeStore store;
  if (const char* problem = BuildShape(host, store)) {
    // An object shrunk (nearly) to nothing, as a growing or shrinking trap is on its way through
    // zero, simply has no shape for now; that is no fault of the content.
    bool shrunkAway = std::min(std::fabs(builtScale_.x), std::fabs(builtScale_.y)) < kShrunkAway;
    if (!reportedBadShape_ && !shrunkAway) {
      Log::Error(LogLine(gameObject()->path(), ": ", typeName().empty() ? "Collider" : typeName(),
                         ": ", problem));
      reportedBadShape_ = true;
    }
    return;
  }
  reportedBadShape_ = false;
  b2FixtureDef def;
  def.shape = store.shape;
  def.density = density_;
  def.friction = friction_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixture_ = Handle<FixtureHandle>(B2(hostBody_)->CreateFixture(&def));
  world_->FixtureMade(this);
  if (owner_) owner_->ApplyMass();
}

void Collider::DestroyFixture() {
  if (!fixture_) return;
  b2Fixture* f = B2(fixture_);
  fixture_ = nullptr;
  world_->FixtureGone(this);
  B2(hostBody_)->DestroyFixture(f);  // ends its contacts, which queues their exits
  if (owner_) owner_->ApplyMass();
}

void Collider::FixtureLost() {
  if (world_) world_->FixtureGone(this);
  fixture_ = nullptr;
  hostBody_ = nullptr;
  owner_ = nullptr;
  syncedOwnerGeneration_ = 0;
}

void Collider::Sync() {
  uint64_t version = transform()->version();
  bool moved = version != syncedVersion_;
  bool bodiesChanged = syncedOwnerGeneration_ != world_->ownerGeneration();
  // Most colliders of a level stand still: one test for them.
  if (!moved && !bodiesChanged && !shapeDirty_) return;
  // A body on the collider's own object is found before any above it, so moving (or a new
  // parent) cannot change it; only a body made or destroyed, or this one going, can. That
  // spares the search for every moving saw a step.
  bool ownerStands = !bodiesChanged && owner_ && owner_->gameObject() == gameObject() &&
                     !owner_->destroyed() && owner_->bodyHandle() && hostBody_;
  if ((moved || bodiesChanged) && !ownerStands) {
    syncedOwnerGeneration_ = world_->ownerGeneration();
    RigidBody* owner = FindOwner();
    if (owner != owner_ || !hostBody_) {
      Detach();
      Attach();
      return;
    }
  }
  if (shapeDirty_) {
    DestroyFixture();
    BuildFixture();
    return;
  }
  if (!moved) return;
  syncedVersion_ = version;
  const Transform::WorldPlacement world = transform()->worldPlacement();
  const Vec3 scale = world.scale;
  if (ownStaticBody_ && scale == builtScale_) {
    B2(ownStaticBody_)->SetTransform(ToB2(world.position), PlanarAngle(world.rotation));
    if (fixture_) world_->FixtureMoved(this);
    return;
  }
  if (!owner_ && scale == builtScale_) {
    MoveStaticFixture(world);
    return;
  }
  // On its body's own object a collider sits at the body's origin, as it was built: only a new
  // scale changes its shape (and this spares the angles below for every moving saw a step).
  if (owner_ && owner_->gameObject() == gameObject() && scale == builtScale_) return;
  HostFrame host = HostPlacement(world);
  Vec2 rel = host.Local(world.position.xy());
  float relAngle = PlanarAngle(world.rotation) - host.angle;
  constexpr float kEps = 1e-5f;
  if (scale == builtScale_ && std::fabs(rel.x - relPosition_.x) < kEps &&
      std::fabs(rel.y - relPosition_.y) < kEps && std::fabs(relAngle - relAngle_) < kEps) {
    return;
  }
  DestroyFixture();
  BuildFixture();
}

}  // namespace eng
