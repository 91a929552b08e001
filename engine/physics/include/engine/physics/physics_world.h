#pragma once
// PhysicsWorld: the scene's one physics world, in the plane z = 0. It steps in the scene's
// FixedStep phase: step callbacks, transforms changed by code pushed to the bodies, the
// simulation, dynamic bodies written back to their transforms, then the contact events.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider_outline.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/physics_handles.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/scene.h"

namespace eng {

class Collider;
class RigidBody;
class Joint;
class QueryForest;

class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(Scene& scene) { return scene.Service<PhysicsWorld>(); }

  /// Units per second squared; (0, -9.81) unless set.
  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  CollisionMatrix& collisionMatrix() { return matrix_; }
  const CollisionMatrix& collisionMatrix() const { return matrix_; }

  /// Called at the start of every fixed step, before the simulation (a component's fixed
  /// update). Returns an id for RemoveStepCallback.
  int AddStepCallback(std::function<void()> callback);
  void RemoveStepCallback(int id);

  /// One fixed step of dt seconds; the scene calls it, tests may too.
  void Step(float dt);
  /// Pushes transforms changed by code and rebuilt shapes into the world. Every step does it;
  /// queries do it once per frame, so code that moves colliders and then queries within the
  /// same frame calls it in between.
  void SyncTransforms();

  // Queries. Each sees colliders on the layers of the filter's mask; triggers unless the filter
  // says otherwise. Hits are sorted by distance from the origin.
  std::optional<RaycastHit> Linecast(Vec2 from, Vec2 to, QueryFilter filter = {});
  std::vector<RaycastHit> LinecastAll(Vec2 from, Vec2 to, QueryFilter filter = {});
  /// direction need not be unit; distance in world units.
  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                    QueryFilter filter = {});
  std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                     QueryFilter filter = {});
  /// A circle of radius swept from origin along direction over distance. A collider that
  /// already overlaps the circle at the origin is hit at distance 0.
  std::optional<RaycastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                       QueryFilter filter = {});
  std::vector<RaycastHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                        QueryFilter filter = {});
  Collider* OverlapPoint(Vec2 point, QueryFilter filter = {});
  std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, QueryFilter filter = {});
  /// size: full width and height; angle in degrees.
  std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                       QueryFilter filter = {});
  /// Every enabled collider whose bounding box meets the rectangle, unfiltered (for the rope).
  std::vector<Collider*> CollidersInBox(Vec2 min, Vec2 max);

  /// Fills out with the collider's outline as the world holds it now; kind None when it has no
  /// fixture.
  void ReadOutline(const Collider& collider, ColliderOutline& out) const;

  /// The simulation behind the world (b2_convert.h), for engine/physics.
  struct Simulation;
  Simulation& simulation() { return *world_; }
  /// A static body at the origin that joints without a connected body hold on to.
  BodyHandle* groundBody() const { return ground_; }
  /// The static body at the origin that holds the fixtures of colliders without a RigidBody.
  BodyHandle* sharedStaticBody() const { return sharedStatic_; }
  Scene& scene() const { return scene_; }

 private:
  friend class RigidBody;
  friend class Collider;
  friend class Joint;
  class ContactListener;
  class ContactFilter;
  class DestructionListener;

  enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct PendingEvent {
    EventKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    Vec2 normal;                       // from a to b
    std::vector<ContactPoint> points;  // normals from a to b
  };

  // Registered parts keep their index in the list, so removal is a swap with the last.
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    item->slot_ = list.size();
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    size_t slot = item->slot_;
    if (slot >= list.size() || list[slot] != item) return;
    list[slot] = list.back();
    list[slot]->slot_ = slot;
    list.pop_back();
  }
  void AddBody(RigidBody* body);
  void RemoveBody(RigidBody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddJoint(Joint* joint);
  void RemoveJoint(Joint* joint);
  /// A body appeared or went: colliders look for their owner again.
  void BodiesChanged() {
    ++ownerGeneration_;
    NoteChange();
  }
  /// Something a sync would push changed besides a transform (a part came or went, a shape or
  /// a joint needs rebuilding): the next query syncs even if no transform moved.
  void NoteChange() { ++changes_; }
  uint64_t ownerGeneration() const { return ownerGeneration_; }
  // The query tree follows each collider's fixture: made, gone, or moved with its body.
  void FixtureMade(Collider* collider);
  void FixtureGone(Collider* collider);
  void FixtureMoved(Collider* collider);
  /// Marks the fixtures of every body that moved since it was last looked at.
  void NoteMovedBodies();
  /// Takes kinematic bodies that cannot meet a dynamic one in the coming step out of Box2D's
  /// broad phase, and brings back those that can.
  void ParkIdleKinematicBodies();

  /// The fixture touches another one now.
  bool Touches(const Collider& collider) const;
  /// Exits for carried touches that did not come back, once a step had the chance to bring
  /// them back (one of the two bodies awake), or at once for every touch of gone.
  void ReleaseCarried(Collider* gone);
  /// Whether a query with the filter sees a piece of the collider's that its walk met.
  bool Accepts(const Collider& c, const QueryFilter& filter) const;
  void SyncForQuery();
  /// The query trees as the fixtures now stand.
  const QueryForest& CurrentQueryTrees();
  /// Moves the fixtures of colliders whose object changed layer to their layer's tree.
  void FollowLayerChanges();
  /// The nearest hit of the segment (length world units long), or every hit into all.
  std::optional<RaycastHit> CastSegment(Vec2 from, Vec2 to, float length, const QueryFilter& filter,
                                        std::vector<RaycastHit>* all);
  /// No transform and nothing else a sync pushes changed since the last sync or step.
  bool MirrorsEverything() const;
  struct PlacedShape;  // a Box2D shape where an overlap query puts it (queries.cpp)
  std::vector<Collider*> OverlapShape(const PlacedShape& placed, const QueryFilter& filter);
  /// Calls onHit for every collider piece a circle moving along dir meets (dir unit length).
  template <class OnHit>
  void CircleCastEach(Vec2 origin, float radius, Vec2 dir, float distance,
                      const QueryFilter& filter, OnHit&& onHit);
  /// Delivers queued events, outside the world's own callbacks.
  void DeliverEvents();
  void Deliver(const PendingEvent& e, bool toA);

  Scene& scene_;
  std::unique_ptr<Simulation> world_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<ContactFilter> filter_;
  std::unique_ptr<DestructionListener> destruction_;
  BodyHandle* ground_ = nullptr;
  BodyHandle* sharedStatic_ = nullptr;
  CollisionMatrix matrix_;
  int systemId_ = 0;

  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::vector<Collider*> syncScratch_;  // the colliders of one sync, kept to save allocations
  std::vector<RaycastHit> queryHits_;   // one query's hits before sorting, kept likewise
  // Where each dynamic body can be by the end of the coming step, for ParkIdleKinematicBodies.
  struct Reach {
    Vec2 lo;
    Vec2 hi;
  };
  std::vector<Reach> reaches_;
  uint64_t ownerGeneration_ = 1;

  // Pairs of colliders in contact, with how many Box2D contacts they share (chains have one
  // per segment): an enter when the count leaves 0, an exit when it returns there.
  std::map<std::pair<Collider*, Collider*>, int> touching_;
  std::vector<PendingEvent> pending_;
  // A static collider's fixture is made anew when code moves it: while carrying_ is that
  // collider its touches end without exits, and wait in carried_ for the new fixture's touches,
  // which begin without enters.
  Collider* carrying_ = nullptr;
  struct CarriedTouch {
    Collider* a;
    Collider* b;
    EventKind exit;
  };
  std::vector<CarriedTouch> carried_;
  bool delivering_ = false;
  bool stepping_ = false;
  int64_t syncedFrame_ = -1;  // frame of the last sync
  // What the world last mirrored: the transform change count and this world's own changes.
  uint64_t changes_ = 0;
  uint64_t syncedChanges_ = ~uint64_t{0};
  uint64_t syncedTransformChanges_ = ~uint64_t{0};
  std::unique_ptr<QueryForest> queryTrees_;
  uint64_t treeLayerChanges_ = 0;  // GameObject's count of layer changes the trees follow

  struct StepCallback {
    int id;
    std::function<void()> run;
  };
  std::vector<StepCallback> stepCallbacks_;
  int nextCallbackId_ = 1;
};

}  // namespace eng
