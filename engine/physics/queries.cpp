// The physics world's queries: line, ray and circle casts and overlap tests.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/b2_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace eng {

GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

namespace {

// Strict, so of two hits at the same fraction CircleCast keeps the one reported first.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
  return a.fraction < b.fraction;
}

// Keeps the nearest hit of each collider (a chain reports one per segment), sorted by distance:
// one sort, then each hit is kept unless its collider was kept already.
std::vector<RaycastHit> NearestPerCollider(std::vector<RaycastHit> hits) {
  // Stable, so hits at equal fractions stay in the order they were reported.
  std::stable_sort(hits.begin(), hits.end(), Nearer);
  size_t kept = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t k = 0; k < kept && !seen; ++k) seen = hits[k].collider == hits[i].collider;
    // Sorted hits A 0.2, B 0.3, A 0.5 leave A 0.2 and B 0.3. Since kept is at most i, no unread
    // hit is overwritten.
    if (!seen) hits[kept++] = hits[i];
  }
  hits.resize(kept);
  return hits;
}

// The fixtures whose boxes overlap a query box, into a list the world keeps between queries.
class FixtureCollector : public b2QueryCallback {
 public:
  // Clears the shared list, so a second query started while a caller still walks its results would
  // replace them.
  explicit FixtureCollector(std::vector<b2Fixture*>& into) : fixtures(into) { fixtures.clear(); }
  bool ReportFixture(b2Fixture* fixture) override {
    // Box2D reports a fixture once for each child whose box overlaps, so a chain can appear
    // several times; callers have to cope with repeats.
    fixtures.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*>& fixtures;
};

}  // namespace

// A collider without a fixture is not seen, whatever the filter says. The layer tested is that of
// the collider's own object.
bool PhysicsWorld::Accepts(const Collider& c, const QueryFilter& filter) const {
  if (!c.fixture()) return false;
  if (c.isTrigger() && !filter.hitTriggers) return false;
  return MaskHasLayer(filter.layerMask, c.gameObject()->layer());
}

// A ray through the world's tree. With a list it keeps every hit; without one it keeps the
// nearest, and each hit clips the ray to itself, so the tree only visits what lies nearer.
class PhysicsWorld::RayCallback : public b2RayCastCallback {
 public:
  RayCallback(const PhysicsWorld& w, const QueryFilter& f, float length,
              std::vector<RaycastHit>* all)
      : world_(w), filter_(f), length_(length), all_(all) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider* c = ColliderOf(fixture);
    if (!c || !world_.Accepts(*c, filter_)) return -1;  // not seen: go on as if absent
    // The fraction is of the whole cast: 0.25 on a cast 10 long gives a distance of 2.5.
    RaycastHit hit{FromB2(point), FromB2(normal), fraction * length_, fraction, c};
    if (all_) {
      all_->push_back(hit);
      // 1 leaves the ray at its full length, so colliders behind this one are reported too.
      return 1;
    }
    if (!nearest || fraction < nearest->fraction) nearest = hit;
    // Box2D shortens the ray to the returned fraction; a return of 0 ends the cast, as nothing can
    // be nearer.
    return fraction;
  }
  std::optional<RaycastHit> nearest;

 private:
  const PhysicsWorld& world_;
  const QueryFilter& filter_;
  float length_;
  std::vector<RaycastHit>* all_;
};

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                 QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is refused as well. Box2D asserts that a ray has
  // length, so a zero direction must not reach it.
  if (!(distance > 0) || dir.LengthSquared() == 0) return {};
  SyncForQuery();
  std::vector<RaycastHit> hits;
  RayCallback callback(*this, filter, distance, &hits);
  world_->RayCast(&callback, ToB2(origin), ToB2(origin + dir * distance));
  return NearestPerCollider(std::move(hits));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  if (!(distance > 0) || dir.LengthSquared() == 0) return std::nullopt;
  SyncForQuery();
  RayCallback callback(*this, filter, distance, nullptr);
  world_->RayCast(&callback, ToB2(origin), ToB2(origin + dir * distance));
  return callback.nearest;
}

std::vector<RaycastHit> PhysicsWorld::LinecastAll(Vec2 from, Vec2 to, QueryFilter filter) {
  // The direction need not be unit length, as RaycastAll normalizes it. Equal end points give
  // distance 0 and so no hits.
  return RaycastAll(from, to - from, Distance(from, to), filter);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec2 from, Vec2 to, QueryFilter filter) {
  return Raycast(from, to - from, Distance(from, to), filter);
}

// Collects the fixtures near the swept circle, then tests their children one by one and calls
// onHit for each child hit. Hits come unsorted and may repeat a collider, so callers pick the
// nearest. onHit must not start another query, which would refill the list being walked.
template <class OnHit>
void PhysicsWorld::CircleCastEach(Vec2 origin, float radius, Vec2 dir, float distance,
                                  const QueryFilter& filter, OnHit&& onHit) {
  Vec2 end = origin + dir * distance;
  b2AABB box;
  // The box covers the whole sweep: radius 0.5 from (0, 0) along (1, 0) for 10 gives (-0.5, -0.5)
  // to (10.5, 0.5).
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  FixtureCollector found(queryFixtures_);
  world_->QueryAABB(&found, box);

  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform start(ToB2(origin), b2Rot(0));
  for (b2Fixture* f : found.fixtures) {
    Collider* c = ColliderOf(f);
    if (!c || !Accepts(*c, filter)) continue;
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      // A child already overlapped at the start counts as a hit at distance 0. There is no single
      // contact point then, so the origin and the reversed direction stand in for point and
      // normal.
      if (b2TestOverlap(f->GetShape(), child, &circle, 0, xf, start)) {
        onHit(RaycastHit{origin, -dir, 0, 0, c});
        continue;
      }
      // With no distance to travel, the cast is just the overlap test above.
      if (distance <= 0) continue;
      b2ShapeCastInput in;
      // The fixture is proxy A and stays put while the circle, proxy B, moves; the resulting
      // normal points from the fixture towards the circle.
      in.proxyA.Set(f->GetShape(), child);
      in.proxyB.Set(&circle, 0);
      in.transformA = xf;
      in.transformB = start;
      in.translationB = ToB2(dir * distance);
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      // lambda is the share of the translation made before touching, so the distance is how far
      // the circle's centre travels, not how far away the point is.
      onHit(
          RaycastHit{FromB2(out.point), FromB2(out.normal), out.lambda * distance, out.lambda, c});
    }
  }
}

std::vector<RaycastHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                    float distance, QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  // Unlike a ray, a distance of 0 is allowed and finds what the circle overlaps where it stands.
  if (!(radius > 0) || distance < 0) return {};
  SyncForQuery();
  std::vector<RaycastHit> hits;
  CircleCastEach(origin, radius, dir, distance, filter,
                 [&](const RaycastHit& hit) { hits.push_back(hit); });
  return NearestPerCollider(std::move(hits));
}

std::optional<RaycastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                   float distance, QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  if (!(radius > 0) || distance < 0) return std::nullopt;
  SyncForQuery();
  std::optional<RaycastHit> nearest;
  // The sweep is not shortened by a hit, as a ray is; candidates are all tested and the nearest
  // kept.
  CircleCastEach(origin, radius, dir, distance, filter, [&](const RaycastHit& hit) {
    if (!nearest || Nearer(hit, *nearest)) nearest = hit;
  });
  return nearest;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, QueryFilter filter) {
  SyncForQuery();
  b2AABB box;
  // The small margin gives the tree a box with some area; TestPoint then decides with the exact
  // point.
  box.lowerBound = ToB2(point - Vec2{0.001f, 0.001f});
  box.upperBound = ToB2(point + Vec2{0.001f, 0.001f});
  FixtureCollector found(queryFixtures_);
  world_->QueryAABB(&found, box);
  for (b2Fixture* f : found.fixtures) {
    Collider* c = ColliderOf(f);
    // The first match in the tree's order wins, so which of several overlapping colliders comes
    // back is not defined. Box2D's edge and chain shapes contain no points and are not found here.
    if (c && Accepts(*c, filter) && f->TestPoint(ToB2(point))) return c;
  }
  return nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                      QueryFilter filter) {
  b2CircleShape circle;
  circle.m_radius = radius;
  return OverlapShape(circle, b2Transform(ToB2(center), b2Rot(0)), filter);
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   QueryFilter filter) {
  b2PolygonShape box;
  // SetAsBox takes half sizes: 2 by 0 becomes 1 by b2_linearSlop, the lower limit keeping a flat
  // box from collapsing into a degenerate polygon.
  box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
  return OverlapShape(box, b2Transform(ToB2(center), b2Rot(angle * kDeg2Rad)), filter);
}

std::vector<Collider*> PhysicsWorld::OverlapShape(const b2Shape& shape, const b2Transform& xf,
                                                  const QueryFilter& filter) {
  SyncForQuery();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  FixtureCollector found(queryFixtures_);
  world_->QueryAABB(&found, box);
  std::vector<Collider*> out;
  for (b2Fixture* f : found.fixtures) {
    Collider* c = ColliderOf(f);
    if (!c || !Accepts(*c, filter)) continue;
    // Skips repeats from fixtures reported once per child, before the costlier shape tests.
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(f->GetShape(), child, &shape, 0, f->GetBody()->GetTransform(), xf)) {
        out.push_back(c);
        // One overlapping child is enough to list the collider.
        break;
      }
    }
  }
  return out;
}

// Compares boxes alone and applies no filter. Box2D's tree holds enlarged boxes, so colliders
// slightly outside may be included. It does not sync either, so transforms moved since the last
// sync count at their old place.
std::vector<Collider*> PhysicsWorld::CollidersInBox(Vec2 min, Vec2 max) {
  b2AABB box;
  box.lowerBound = ToB2(min);
  box.upperBound = ToB2(max);
  FixtureCollector found(queryFixtures_);
  world_->QueryAABB(&found, box);
  std::vector<Collider*> out;
  for (b2Fixture* f : found.fixtures) {
    Collider* c = ColliderOf(f);
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

}  // namespace eng
