/*
 * Keeps a Box2D world in step with the scene's bodies, colliders and joints, and turns its
 * contacts into handler calls. A fixed step runs the step callbacks, pushes changed transforms
 * into Box2D, simulates, writes the results back and then delivers events. The contact callbacks
 * queue events instead of calling handlers, because Box2D is locked while it steps. Two counters,
 * of transform changes and of list changes, tell Step and SyncForQuery when a sync can be skipped.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/b2_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/query_tree.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"

namespace eng {

class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact* contact) override { world_.OnBegin(contact); }
  void EndContact(b2Contact* contact) override { world_.OnEnd(contact); }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::ContactFilter : public b2ContactFilter {
 public:
  explicit ContactFilter(PhysicsWorld& w) : world_(w) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(a, b); }

 private:
  PhysicsWorld& world_;
};

// Box2D calls these for joints and fixtures that go because their body is destroyed, not for ones
// destroyed directly, so that owners drop pointers about to dangle.
class PhysicsWorld::DestructionListener : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer);
    // Clears the pointer just when it is this joint, so an owner that has since taken another
    // keeps it.
    if (owner && owner->joint_ == joint) {
      owner->joint_ = nullptr;
      owner->MarkDirty();
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider* c = ColliderOf(fixture); c && c->fixture_ == fixture) c->FixtureLost();
  }
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(*this)),
      filter_(std::make_unique<ContactFilter>(*this)),
      destruction_(std::make_unique<DestructionListener>()),
      queryTree_(std::make_unique<QueryTree>()) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  world_->SetDestructionListener(destruction_.get());
  b2BodyDef ground;
  ground_ = world_->CreateBody(&ground);
  // Apart from the ground: joints on the ground do not touch what they hold.
  sharedStatic_ = world_->CreateBody(&ground);
  // The system captures this, so the destructor has to remove it.
  systemId_ = scene_.AddSystem(FramePhase::FixedStep, [this] { Step(kFixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
  scene_.RemoveSystem(systemId_);
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  return FromB2(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  world_->SetGravity(ToB2(gravity));
}

int PhysicsWorld::AddStepCallback(std::function<void()> callback) {
  int id = nextCallbackId_++;
  stepCallbacks_.push_back({id, std::move(callback)});
  return id;
}

void PhysicsWorld::RemoveStepCallback(int id) {
  for (auto& c : stepCallbacks_) {
    if (c.id == id) c.run = nullptr;  // compacted after the running pass
  }
}

void PhysicsWorld::Step(float dt) {
  // The size is read again each round: a callback added by another callback runs in this same
  // pass.
  for (size_t i = 0; i < stepCallbacks_.size(); ++i) {
    // The copy keeps the function alive while it runs, even if it removes itself or an added
    // callback makes the vector reallocate.
    if (auto run = stepCallbacks_[i].run) run();
  }
  stepCallbacks_.erase(std::remove_if(stepCallbacks_.begin(), stepCallbacks_.end(),
                                      [](const StepCallback& c) { return !c.run; }),
                       stepCallbacks_.end());
  // After the callbacks, so that what they move or add is in Box2D before it simulates.
  if (!MirrorsEverything()) SyncTransforms();
  // While set, DeliverEvents returns at once, so handlers cannot run inside Box2D's step, when
  // bodies and fixtures may not be created or destroyed.
  stepping_ = true;
  world_->Step(dt, 8, 3);
  stepping_ = false;
  // A carried touch that the step did not begin again has ended, provided one of its bodies is
  // awake.
  ReleaseCarried(nullptr);
  NoteMovedBodies();
  for (RigidBody* body : bodies_) body->PullTransform();
  // The bodies' new placements came from the world itself: nothing to push back.
  syncedTransformChanges_ = Transform::changeCount();
  // Comes after the count is recorded, so a transform moved by a handler makes the counts differ
  // and gets synced next time.
  DeliverEvents();
}

bool PhysicsWorld::MirrorsEverything() const {
  return syncedTransformChanges_ == Transform::changeCount() && syncedChanges_ == changes_;
}

// Syncs at most once per frame count: a transform moved after a frame's first query stays unseen
// by later queries of that frame unless a Step syncs in between. Syncing also delivers events, so
// a query may run handlers before it looks.
void PhysicsWorld::SyncForQuery() {
  if (syncedFrame_ == scene_.clock().frameCount) return;
  if (MirrorsEverything()) {
    syncedFrame_ = scene_.clock().frameCount;
    return;
  }
  SyncTransforms();
}

// Does not sync transforms, so a caller that needs the latest moves made by code has to call
// SyncForQuery first.
const QueryTree& PhysicsWorld::CurrentQueryTree() {
  queryTree_->Update();
  return *queryTree_;
}

void PhysicsWorld::FixtureMade(Collider* collider) {
  collider->treeHandle_ = queryTree_->Add(collider->fixture_, collider);
}

void PhysicsWorld::FixtureGone(Collider* collider) {
  // A collider being carried is losing its fixture to get another, so its held touches wait; for
  // other colliders they end now.
  if (collider != carrying_) ReleaseCarried(collider);
  queryTree_->Remove(collider->treeHandle_);
  collider->treeHandle_ = QueryTree::kNone;
}

void PhysicsWorld::FixtureMoved(Collider* collider) {
  queryTree_->MarkMoved(collider->treeHandle_);
}

// Compares placements rather than asking Box2D which bodies are awake: a body that fell asleep
// in this step moved in it too.
void PhysicsWorld::NoteMovedBodies() {
  for (RigidBody* body : bodies_) {
    b2Body* b = body->body_;
    Vec2 position = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    // Exact equality is meant: an unmoved body has the same floats as before. The loop also relies
    // on listed bodies having a Box2D body.
    if (position == body->treePosition_ && angle == body->treeAngle_) continue;
    body->treePosition_ = position;
    body->treeAngle_ = angle;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (Collider* c = ColliderOf(f); c && c->fixture_ == f) FixtureMoved(c);
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  // Set before the work, so a query made by a handler in DeliverEvents below does not sync again.
  syncedFrame_ = scene_.clock().frameCount;
  for (RigidBody* body : bodies_) body->PushTransform();
  NoteMovedBodies();
  // Syncing may detach and re-attach a collider, which reorders the list.
  syncScratch_.assign(colliders_.begin(), colliders_.end());
  for (Collider* c : syncScratch_) {
    // An earlier Sync in this pass can have changed the list, so the copy may name a collider that
    // has left this world.
    if (c->world_ == this && c->IsAlive()) c->Sync();
  }
  std::vector<Joint*> joints = joints_;
  for (Joint* j : joints) j->Rebuild();
  // Recorded after the sync, whose own re-attachments count as changes already mirrored.
  syncedTransformChanges_ = Transform::changeCount();
  syncedChanges_ = changes_;
  DeliverEvents();
}

void PhysicsWorld::AddBody(RigidBody* body) {
  AddTo(bodies_, body);
  NoteChange();
}
void PhysicsWorld::RemoveBody(RigidBody* body) {
  RemoveFrom(bodies_, body);
  NoteChange();
}
void PhysicsWorld::AddCollider(Collider* collider) {
  AddTo(colliders_, collider);
  NoteChange();
}
void PhysicsWorld::RemoveCollider(Collider* collider) {
  RemoveFrom(colliders_, collider);
  NoteChange();
}
void PhysicsWorld::AddJoint(Joint* joint) {
  AddTo(joints_, joint);
  NoteChange();
}
void PhysicsWorld::RemoveJoint(Joint* joint) {
  RemoveFrom(joints_, joint);
  NoteChange();
}

// Replaces Box2D's default filter, so category and mask bits on fixtures have no say. The layers
// are those of the colliders' own objects, not of their bodies' objects.
bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
  Collider* ca = ColliderOf(a);
  Collider* cb = ColliderOf(b);
  if (!ca || !cb) return false;
  return matrix_.Collides(ca->gameObject()->layer(), cb->gameObject()->layer());
}

bool PhysicsWorld::Touches(b2Fixture* fixture) const {
  // The list also holds pairs whose boxes merely overlap, hence the IsTouching test.
  for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if ((c->GetFixtureA() == fixture || c->GetFixtureB() == fixture) && c->IsTouching()) {
      return true;
    }
  }
  return false;
}

// Turns held touches into exit events: those naming the given collider or, for null, those with an
// awake body. Two sleeping bodies keep theirs, as Box2D does not update contacts between them.
void PhysicsWorld::ReleaseCarried(Collider* gone) {
  auto awake = [](const Collider* c) { return c->fixture_ && c->fixture_->GetBody()->IsAwake(); };
  size_t kept = 0;
  for (const CarriedTouch& t : carried_) {
    bool release = gone ? (t.a == gone || t.b == gone) : (awake(t.a) || awake(t.b));
    if (!release) {
      carried_[kept++] = t;
      continue;
    }
    PendingEvent e;
    e.kind = t.exit;
    e.a = t.a;
    e.b = t.b;
    pending_.push_back(std::move(e));
  }
  carried_.resize(kept);
}

void PhysicsWorld::OnBegin(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  // Ordered by address, so both orders of a pair share one count. The event keeps Box2D's order,
  // on which the sign of its normal depends.
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  // A pair can have several contacts, such as one per chain segment. A box sliding across two
  // segments may count 1, 2, 1, 0: the enter event comes at the first 1, the exit at 0.
  if (++touching_[key] != 1) return;
  for (size_t i = 0; i < carried_.size(); ++i) {
    const CarriedTouch& t = carried_[i];
    if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) {
      carried_.erase(carried_.begin() + static_cast<std::ptrdiff_t>(i));
      return;  // the touch the moved fixture had goes on
    }
  }
  PendingEvent e;
  e.a = a;
  e.b = b;
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    e.kind = EventKind::TriggerEnter;
  } else {
    e.kind = EventKind::CollisionEnter;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    e.normal = FromB2(m.normal);
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
      e.points.push_back({FromB2(m.points[i]), e.normal, m.separations[i]});
    }
  }
  pending_.push_back(std::move(e));
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  auto it = touching_.find(key);
  if (it == touching_.end() || --it->second > 0) return;
  touching_.erase(it);
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  EventKind kind = trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
  // The exit is held back: OnBegin drops it if the pair touches again, and ReleaseCarried raises
  // it otherwise.
  if (carrying_ && (a == carrying_ || b == carrying_)) {
    carried_.push_back({a, b, kind});
    return;
  }
  PendingEvent e;
  e.a = a;
  e.b = b;
  e.kind = kind;
  pending_.push_back(std::move(e));
}

void PhysicsWorld::DeliverEvents() {
  // A call made from inside a handler returns here; the outer loop still reaches what it queued.
  if (delivering_ || stepping_) return;
  delivering_ = true;
  // Handlers may raise more events (disabling a collider ends its contacts); they join the queue.
  for (size_t i = 0; i < pending_.size(); ++i) {
    // A copy, because a handler that raises events can make pending_ reallocate.
    PendingEvent e = pending_[i];
    if (!e.a || !e.b) continue;
    Deliver(e, true);
    // Handlers of the first side may have destroyed either collider.
    if (!e.a || !e.b) continue;
    Deliver(e, false);
  }
  pending_.clear();
  delivering_ = false;
}

void PhysicsWorld::Deliver(const PendingEvent& e, bool toA) {
  Collider* self = toA ? e.a.get() : e.b.get();
  Collider* other = toA ? e.b.get() : e.a.get();
  Ref<Collider> otherRef = other;
  // The body's object hears of touches on colliders below it, as well as the collider's own
  // object.
  std::vector<Ref<GameObject>> targets{self->gameObject()};
  if (RigidBody* body = self->attachedRigidbody();
      body && body->gameObject() != self->gameObject()) {
    targets.push_back(body->gameObject());
  }
  Collision collision;
  bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
  if (isCollision) {
    // Both sides see a normal pointing towards themselves: with (0, 1) from a to b, a gets (0, -1)
    // and b gets (0, 1).
    float sign = toA ? -1.0f : 1.0f;  // Box2D's normal points from a to b
    collision.thisCollider = self;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.normal = e.normal * sign;
    for (const ContactPoint& p : e.points) {
      collision.contacts.push_back({p.point, p.normal * sign, p.separation});
    }
    RigidBody* mine = self->attachedRigidbody();
    // Other minus own: moving at (2, 0) into something without a body gives (-2, 0). Velocities
    // are read at delivery, not at the moment of contact.
    collision.relativeVelocity = (collision.rigidbody ? collision.rigidbody->velocity() : Vec2{}) -
                                 (mine ? mine->velocity() : Vec2{});
  }
  for (auto& target : targets) {
    // Target and size are checked again each round, since a handler may destroy the object or
    // change its components.
    for (size_t i = 0; target && i < target->components().size(); ++i) {
      if (!otherRef) return;
      Component* c = target->components()[i].get();
      if (c->destroyed() || !target->activeInHierarchy()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter:
          if (auto* h = dynamic_cast<TriggerHandler*>(c)) h->OnTriggerEnter(*other);
          break;
        case EventKind::TriggerExit:
          if (auto* h = dynamic_cast<TriggerHandler*>(c)) h->OnTriggerExit(*other);
          break;
        case EventKind::CollisionEnter:
          if (auto* h = dynamic_cast<CollisionHandler*>(c)) h->OnCollisionEnter(collision);
          break;
        case EventKind::CollisionExit:
          if (auto* h = dynamic_cast<CollisionHandler*>(c)) h->OnCollisionExit(collision);
          break;
      }
    }
  }
}

}  // namespace eng
