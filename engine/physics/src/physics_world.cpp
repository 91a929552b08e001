#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "b2_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "query_forest.h"

// Box2D times every stage of every step, and of every island within it, for a profile that
// nothing here reads: a clock read per stage, a few hundred a step on a level of moving saws,
// each an island of its own. These definitions take the place of the library's, so the step
// reads no clock; the profile's times are zero and the simulation is the same.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0;
}

namespace eng {

// Turns Box2D's contact callbacks into queued enter and exit events.
class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::ContactFilter : public b2ContactFilter {
 public:
  explicit ContactFilter(PhysicsWorld& w) : world_(w) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    return world_.matrix_.Collides(ca->gameObject()->layer(), cb->gameObject()->layer());
  }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::DestructionListener : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer);
    if (owner && B2(owner->joint_) == joint) {
      owner->joint_ = nullptr;
      owner->MarkDirty();
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider* c = ColliderOf(fixture); c && B2(c->fixture_) == fixture) c->FixtureLost();
  }
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<Simulation>()),
      listener_(std::make_unique<ContactListener>(*this)),
      filter_(std::make_unique<ContactFilter>(*this)),
      destruction_(std::make_unique<DestructionListener>()),
      queryTrees_(std::make_unique<QueryForest>()),
      treeLayerChanges_(GameObject::layerChangeCount()) {
  b2World& world = world_->world;
  world.SetContactListener(listener_.get());
  world.SetContactFilter(filter_.get());
  world.SetDestructionListener(destruction_.get());
  b2BodyDef ground;
  ground_ = Handle<BodyHandle>(world.CreateBody(&ground));
  // Apart from the ground: joints on the ground do not touch what they hold.
  sharedStatic_ = Handle<BodyHandle>(world.CreateBody(&ground));
  systemId_ = scene_.AddSystem(FramePhase::FixedStep, [this] { Step(kFixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
  scene_.RemoveSystem(systemId_);
  world_->world.SetContactListener(nullptr);
  world_->world.SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  return FromB2(world_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  world_->world.SetGravity(ToB2(gravity));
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
  for (size_t i = 0; i < stepCallbacks_.size(); ++i) {
    if (auto run = stepCallbacks_[i].run) run();
  }
  stepCallbacks_.erase(std::remove_if(stepCallbacks_.begin(), stepCallbacks_.end(),
                                      [](const StepCallback& c) { return !c.run; }),
                       stepCallbacks_.end());
  if (!MirrorsEverything()) SyncTransforms();
  ParkIdleKinematicBodies();
  stepping_ = true;
  world_->world.Step(dt, 8, 3);
  stepping_ = false;
  ReleaseCarried(nullptr);
  NoteMovedBodies();
  for (RigidBody* body : bodies_) body->PullTransform();
  // The bodies' new placements came from the world itself: nothing to push back.
  syncedTransformChanges_ = Transform::changeCount();
  DeliverEvents();
}

bool PhysicsWorld::MirrorsEverything() const {
  return syncedTransformChanges_ == Transform::changeCount() && syncedChanges_ == changes_;
}

void PhysicsWorld::SyncForQuery() {
  if (syncedFrame_ == scene_.clock().frameCount) return;
  if (MirrorsEverything()) {
    syncedFrame_ = scene_.clock().frameCount;
    return;
  }
  SyncTransforms();
}

const QueryForest& PhysicsWorld::CurrentQueryTrees() {
  if (treeLayerChanges_ != GameObject::layerChangeCount()) FollowLayerChanges();
  queryTrees_->Update();
  return *queryTrees_;
}

void PhysicsWorld::FollowLayerChanges() {
  treeLayerChanges_ = GameObject::layerChangeCount();
  for (Collider* c : colliders_) {
    if (!c->fixture_ || c->treeHandle_ == QueryTree::kNone) continue;
    if (QueryForest::KeyOf(c->gameObject()->layer(), c->hostBody_ != sharedStatic_) ==
        c->treeKey_) {
      continue;
    }
    queryTrees_->Remove(c->treeKey_, c->treeHandle_);
    FixtureMade(c);
  }
}

void PhysicsWorld::FixtureMade(Collider* collider) {
  collider->treeKey_ =
      QueryForest::KeyOf(collider->gameObject()->layer(), collider->hostBody_ != sharedStatic_);
  collider->treeHandle_ = queryTrees_->Add(collider->treeKey_, B2(collider->fixture_), collider);
}

void PhysicsWorld::FixtureGone(Collider* collider) {
  if (collider != carrying_) ReleaseCarried(collider);
  if (collider->treeHandle_ != QueryTree::kNone) {
    queryTrees_->Remove(collider->treeKey_, collider->treeHandle_);
  }
  collider->treeHandle_ = QueryTree::kNone;
}

void PhysicsWorld::FixtureMoved(Collider* collider) {
  if (collider->treeHandle_ == QueryTree::kNone) return;
  queryTrees_->MarkMoved(collider->treeKey_, collider->treeHandle_);
}

// Compares placements rather than asking Box2D which bodies are awake: a body that fell asleep
// in this step moved in it too.
void PhysicsWorld::NoteMovedBodies() {
  for (RigidBody* body : bodies_) {
    b2Body* b = B2(body->body_);
    Vec2 position = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    if (position == body->treePosition_ && angle == body->treeAngle_) continue;
    body->treePosition_ = position;
    body->treeAngle_ = angle;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (Collider* c = ColliderOf(f); c && B2(c->fixture_) == f) FixtureMoved(c);
    }
  }
}

namespace {

// How far a dynamic body's centre can get in one step: Box2D moves it at most
// b2_maxTranslation in the step's solve, and at most as much again after an impact (going
// further takes several impacts in one step at over a hundred units a second).
constexpr float kStepTravel = 2 * b2_maxTranslation;
// Room to spare on every side: a touch begins a skin's width before the shapes meet.
constexpr float kTouchSlack = b2_aabbExtension;
// A parked body comes back once it is within a reach; one in the broad phase leaves only when
// it is this much further off, so that a saw at the edge of a reach does not come and go every
// step.
constexpr float kLeaveMargin = 1.0f;
// With more dynamic bodies than this, testing every kinematic body against each of them would
// cost more than it saves: every kinematic body stays.
constexpr size_t kMaxReaches = 32;

// The box round every piece of a body's fixtures where the body stands now.
bool BodyBox(const b2Body& body, b2AABB& out) {
  bool any = false;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, body.GetTransform(), child);
      if (any) {
        out.Combine(box);
      } else {
        out = box;
        any = true;
      }
    }
  }
  return any;
}

}  // namespace

// Box2D makes contacts for a kinematic body with dynamic bodies only, yet keeps it in its broad
// phase with everything else: a saw that code moves every frame is inserted again and searched
// against the walls it passes, for contacts that can never be. So a kinematic body that cannot
// meet a dynamic body in the coming step leaves the broad phase (its Box2D body is disabled, a
// state nothing else here uses) and comes back before it could meet one. Contacts are made when
// it comes back and the touches, events and pushes are those it would have had; only the order
// in which Box2D makes several new contacts in one step may differ. A body with a velocity (the
// step itself moves it) or with joints stays, as does every one while the world holds many
// dynamic bodies. Queries meet a parked body's fixtures all the same (the query tree reads their
// boxes from their shapes).
void PhysicsWorld::ParkIdleKinematicBodies() {
  reaches_.clear();
  // Most levels move nothing by code: they pay for this one look and no more.
  const bool anyKinematic = std::any_of(bodies_.begin(), bodies_.end(), [](RigidBody* body) {
    return B2(body->body_)->GetType() == b2_kinematicBody;
  });
  if (!anyKinematic) return;
  for (RigidBody* body : bodies_) {
    const b2Body* b = B2(body->body_);
    if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
    // Wherever the body's pieces turn about its centre and however far the centre goes, they
    // stay within this square round where the centre is now.
    b2AABB box{b2Vec2_zero, b2Vec2_zero};
    bool any = false;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        if (any) {
          box.Combine(f->GetAABB(child));
        } else {
          box = f->GetAABB(child);
          any = true;
        }
      }
    }
    if (!any) continue;
    const b2Vec2 c = b->GetWorldCenter();
    const b2Vec2 far = b2Max(b2Abs(box.lowerBound - c), b2Abs(box.upperBound - c));
    const float r = far.Length() + kStepTravel + kTouchSlack;
    reaches_.push_back({{c.x - r, c.y - r}, {c.x + r, c.y + r}});
  }
  const bool parking = reaches_.size() <= kMaxReaches;
  for (RigidBody* body : bodies_) {
    b2Body* b = B2(body->body_);
    if (b->GetType() != b2_kinematicBody) continue;
    bool park = parking && b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0 &&
                !b->GetJointList();
    b2AABB box{b2Vec2_zero, b2Vec2_zero};
    if (park && !BodyBox(*b, box)) continue;  // no fixture, nothing to leave or come back for
    if (park) {
      const float grow = b->IsEnabled() ? kLeaveMargin : 0;
      for (const Reach& reach : reaches_) {
        if (box.lowerBound.x - grow <= reach.hi.x && reach.lo.x <= box.upperBound.x + grow &&
            box.lowerBound.y - grow <= reach.hi.y && reach.lo.y <= box.upperBound.y + grow) {
          park = false;
          break;
        }
      }
    }
    if (b->IsEnabled() == park) b->SetEnabled(!park);
  }
}

void PhysicsWorld::SyncTransforms() {
  syncedFrame_ = scene_.clock().frameCount;
  for (RigidBody* body : bodies_) body->PushTransform();
  NoteMovedBodies();
  // Syncing may detach and re-attach a collider, which reorders the list.
  syncScratch_.assign(colliders_.begin(), colliders_.end());
  for (Collider* c : syncScratch_) {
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

bool PhysicsWorld::Touches(const Collider& collider) const {
  b2Fixture* fixture = B2(collider.fixture_);
  for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if ((c->GetFixtureA() == fixture || c->GetFixtureB() == fixture) && c->IsTouching()) {
      return true;
    }
  }
  return false;
}

void PhysicsWorld::ReleaseCarried(Collider* gone) {
  auto awake = [](const Collider* c) {
    return c->fixture_ && B2(c->fixture_)->GetBody()->IsAwake();
  };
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

void PhysicsWorld::ContactListener::BeginContact(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  if (++world_.touching_[key] != 1) return;
  std::vector<CarriedTouch>& carried = world_.carried_;
  for (size_t i = 0; i < carried.size(); ++i) {
    const CarriedTouch& t = carried[i];
    if ((t.a == a && t.b == b) || (t.a == b && t.b == a)) {
      carried.erase(carried.begin() + static_cast<std::ptrdiff_t>(i));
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
  world_.pending_.push_back(std::move(e));
}

void PhysicsWorld::ContactListener::EndContact(b2Contact* contact) {
  Collider* a = ColliderOf(contact->GetFixtureA());
  Collider* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  auto it = world_.touching_.find(key);
  if (it == world_.touching_.end() || --it->second > 0) return;
  world_.touching_.erase(it);
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  EventKind kind = trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
  if (world_.carrying_ && (a == world_.carrying_ || b == world_.carrying_)) {
    world_.carried_.push_back({a, b, kind});
    return;
  }
  PendingEvent e;
  e.a = a;
  e.b = b;
  e.kind = kind;
  world_.pending_.push_back(std::move(e));
}

void PhysicsWorld::DeliverEvents() {
  if (delivering_ || stepping_) return;
  delivering_ = true;
  // Handlers may raise more events (disabling a collider ends its contacts); they join the queue.
  for (size_t i = 0; i < pending_.size(); ++i) {
    PendingEvent e = pending_[i];
    if (!e.a || !e.b) continue;
    Deliver(e, true);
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
  std::vector<Ref<GameObject>> targets{self->gameObject()};
  if (RigidBody* body = self->attachedRigidbody();
      body && body->gameObject() != self->gameObject()) {
    targets.push_back(body->gameObject());
  }
  Collision collision;
  bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
  if (isCollision) {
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
    collision.relativeVelocity = (collision.rigidbody ? collision.rigidbody->velocity() : Vec2{}) -
                                 (mine ? mine->velocity() : Vec2{});
  }
  for (auto& target : targets) {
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
