// The physics world's queries: line, ray and circle casts and overlap tests.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "b2_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "query_forest.h"

namespace eng {

// Answers the world's geometric questions: which colliders a ray, a swept circle, a point or a
// placed shape meets, and what outline a collider has. The filtered queries call SyncForQuery,
// then walk CurrentQueryTrees by layer mask, where boxes pick the candidates, Accepts drops
// unwanted ones and an exact shape test decides. Rays go through CastSegment, circles through
// CircleCastEach, and area overlaps through OverlapShape, which borrows its shape by reference for
// the call. RaycastAll and CircleCastAll gather raw hits in the shared queryHits_ and reduce them
// with NearestPerCollider. CollidersInBox and ReadOutline take neither filter nor query trees and
// read Box2D's bodies and fixtures directly.
struct PhysicsWorld::PlacedShape {
  const b2Shape& shape;
  b2Transform xf;
};

GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

namespace {

// Strictly less, so equal fractions count as ties: the stable sort leaves them in walk order, and
// CircleCast keeps the one it met first.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
  return a.fraction < b.fraction;
}

// Sorts hits by distance and keeps the nearest of each collider (a chain meets a ray once per
// segment), into out: one sort, then each hit is kept unless its collider was kept already.
void NearestPerCollider(std::vector<RaycastHit>& hits, std::vector<RaycastHit>& out) {
  std::stable_sort(hits.begin(), hits.end(), Nearer);
  out.reserve(hits.size());
  // Hits on A at 0.6, B at 0.2 and A at 0.4 come out as B at 0.2, then A at 0.4; the hit at 0.6
  // finds A already kept.
  for (const RaycastHit& hit : hits) {
    bool seen = false;
    for (size_t k = 0; k < out.size() && !seen; ++k) seen = out[k].collider == hit.collider;
    if (!seen) out.push_back(hit);
  }
}

}  // namespace

// The trees hold only fixtures there are, each in the tree of its collider's layer (layers that
// changed are followed before every query), and a query walks only the trees of its mask's
// layers: of the filter, the trigger setting is all that is left to test, and the collider's
// object is not read for every piece a cast meets.
bool PhysicsWorld::Accepts(const Collider& c, const QueryFilter& filter) const {
  return filter.hitTriggers || !c.isTrigger();
}

// Casts the segment through the query tree. Pieces the filter hides are passed over before
// their shapes are tested. With a list it keeps every hit; without one the nearest, each hit
// clipping the segment so that the walk skips whatever lies beyond it.
std::optional<RaycastHit> PhysicsWorld::CastSegment(Vec2 from, Vec2 to, float length,
                                                    const QueryFilter& filter,
                                                    std::vector<RaycastHit>* all) {
  // The length passed in must be the distance between the two ends: it only turns fractions into
  // distances and does not affect what is hit.
  b2Vec2 p1 = ToB2(from);
  b2Vec2 p2 = ToB2(to);
  std::optional<RaycastHit> nearest;
  CurrentQueryTrees().RayCast(
      p1, p2, filter.layerMask,
      [&](const QueryTree::Item& item, const b2RayCastInput& input) -> float {
        // A negative value neither stops the walk nor shortens the segment, so a hidden or missed
        // piece leaves the search as it was.
        if (!Accepts(*item.collider, filter)) return -1;
        b2RayCastOutput out;
        // The child index picks one piece of a chain. Box2D reports no hit for a ray that starts
        // inside a solid shape, unlike the circle cast below, which reports what it touches at the
        // start.
        if (!item.fixture->RayCast(&out, input, item.child)) return -1;
        // The fraction is measured along the whole segment even after clipping. From x = 0 to x =
        // 10, a fraction of 0.25 gives x = 2.5 and a distance of 2.5.
        b2Vec2 point = (1.0f - out.fraction) * p1 + out.fraction * p2;
        RaycastHit hit{FromB2(point), FromB2(out.normal), out.fraction * length, out.fraction,
                       item.collider};
        if (all) {
          all->push_back(hit);
          // The full length stays open, so pieces behind this one are still met.
          return 1;
        }
        // No comparison is needed, because the returned fraction becomes the new end of the
        // segment: after a hit at 0.4, one at 0.7 is out of reach. A hit at 0 stops the walk, as
        // nothing can be nearer.
        nearest = hit;
        return out.fraction;
      });
  return nearest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                 QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!(distance > 0) || dir.LengthSquared() == 0) return {};
  SyncForQuery();
  // The list is a member shared with CircleCastAll, so it must be emptied before each use, and two
  // such queries on one world must not run at the same time.
  queryHits_.clear();
  CastSegment(origin, origin + dir * distance, distance, filter, &queryHits_);
  std::vector<RaycastHit> hits;
  NearestPerCollider(queryHits_, hits);
  return hits;
}

// Passes no list, so CastSegment shortens the segment at each hit and a single walk yields the
// nearest, with nothing to sort.
std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  if (!(distance > 0) || dir.LengthSquared() == 0) return std::nullopt;
  SyncForQuery();
  return CastSegment(origin, origin + dir * distance, distance, filter, nullptr);
}

// The unnormalised difference will do as a direction, since RaycastAll normalises it. Equal end
// points give a distance of 0 and so an empty result.
std::vector<RaycastHit> PhysicsWorld::LinecastAll(Vec2 from, Vec2 to, QueryFilter filter) {
  return RaycastAll(from, to - from, Distance(from, to), filter);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec2 from, Vec2 to, QueryFilter filter) {
  return Raycast(from, to - from, Distance(from, to), filter);
}

// Hands onHit every accepted piece the moving circle meets, in walk order: hits are unsorted, and
// a collider with several pieces may be reported more than once. Callers sync beforehand and do
// the reducing.
template <class OnHit>
void PhysicsWorld::CircleCastEach(Vec2 origin, float radius, Vec2 dir, float distance,
                                  const QueryFilter& filter, OnHit&& onHit) {
  Vec2 end = origin + dir * distance;
  b2AABB box;
  // Bounds the whole sweep: from (0, 0) along +x for 5 with radius 1, the box runs from (-1, -1)
  // to (6, 1).
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform start(ToB2(origin), b2Rot(0));
  CurrentQueryTrees().Query(box, filter.layerMask, [&](const QueryTree::Item& item) {
    Collider* c = item.collider;
    if (!Accepts(*c, filter)) return true;
    b2Fixture* f = item.fixture;
    const b2Transform& xf = f->GetBody()->GetTransform();
    // Contact at the start is settled before any sweep: the hit lies at the origin with distance
    // and fraction 0, its normal facing back against the motion, so it sorts ahead of later
    // contacts.
    if (b2TestOverlap(f->GetShape(), item.child, &circle, 0, xf, start)) {
      onHit(RaycastHit{origin, -dir, 0, 0, c});
      return true;
    }
    // A distance of zero is valid here and makes the cast a plain overlap test.
    if (distance <= 0) return true;
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), item.child);
    in.proxyB.Set(&circle, 0);
    in.transformA = xf;
    in.transformB = start;
    // Only the circle moves, so lambda is the fraction of its travel at contact: 0.4 of a distance
    // of 5 is a hit at 2.
    in.translationB = ToB2(dir * distance);
    b2ShapeCastOutput out;
    if (b2ShapeCast(&out, &in)) {
      onHit(
          RaycastHit{FromB2(out.point), FromB2(out.normal), out.lambda * distance, out.lambda, c});
    }
    return true;
  });
}

std::vector<RaycastHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                    float distance, QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  if (!(radius > 0) || distance < 0) return {};
  SyncForQuery();
  queryHits_.clear();
  CircleCastEach(origin, radius, dir, distance, filter,
                 [&](const RaycastHit& hit) { queryHits_.push_back(hit); });
  std::vector<RaycastHit> hits;
  NearestPerCollider(queryHits_, hits);
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                   float distance, QueryFilter filter) {
  Vec2 dir = direction.Normalized();
  if (!(radius > 0) || distance < 0) return std::nullopt;
  SyncForQuery();
  std::optional<RaycastHit> nearest;
  // A box query has no segment to clip, so every candidate is tested and the smallest fraction is
  // kept by comparison.
  CircleCastEach(origin, radius, dir, distance, filter, [&](const RaycastHit& hit) {
    if (!nearest || Nearer(hit, *nearest)) nearest = hit;
  });
  return nearest;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, QueryFilter filter) {
  SyncForQuery();
  b2AABB box;
  // The tiny box only gathers candidates; TestPoint decides. Chains and edges have no inside in
  // Box2D, so a point never finds them.
  box.lowerBound = ToB2(point - Vec2{0.001f, 0.001f});
  box.upperBound = ToB2(point + Vec2{0.001f, 0.001f});
  Collider* found = nullptr;
  CurrentQueryTrees().Query(box, filter.layerMask, [&](const QueryTree::Item& item) {
    if (!Accepts(*item.collider, filter)) return true;
    if (!item.fixture->TestPoint(ToB2(point))) return true;
    found = item.collider;
    // Ends the walk at the first match, so where colliders overlap, the order of the walk decides
    // which one is returned.
    return false;
  });
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                      QueryFilter filter) {
  b2CircleShape circle;
  circle.m_radius = radius;
  return OverlapShape({circle, b2Transform(ToB2(center), b2Rot(0))}, filter);
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   QueryFilter filter) {
  b2PolygonShape box;
  // SetAsBox takes half extents, and the floor keeps a flat box from becoming a degenerate
  // polygon: a size of (4, 0) gives half extents of 2 and b2_linearSlop.
  box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
  return OverlapShape({box, b2Transform(ToB2(center), b2Rot(angle * kDeg2Rad))}, filter);
}

std::vector<Collider*> PhysicsWorld::OverlapShape(const PlacedShape& placed,
                                                  const QueryFilter& filter) {
  const b2Shape& shape = placed.shape;
  const b2Transform& xf = placed.xf;
  SyncForQuery();
  b2AABB box;
  // Child 0 is the whole shape, as circles and polygons have a single child; a chain could not be
  // passed here.
  shape.ComputeAABB(&box, xf, 0);
  std::vector<Collider*> out;
  CurrentQueryTrees().Query(box, filter.layerMask, [&](const QueryTree::Item& item) {
    Collider* c = item.collider;
    if (!Accepts(*c, filter)) return true;
    // Once one piece of a collider has matched, its other pieces skip the exact test; a collider
    // whose earlier pieces missed is still tried.
    if (std::find(out.begin(), out.end(), c) != out.end()) return true;
    b2Fixture* f = item.fixture;
    if (b2TestOverlap(f->GetShape(), item.child, &shape, 0, f->GetBody()->GetTransform(), xf)) {
      out.push_back(c);
    }
    return true;
  });
  return out;
}

// Returns each collider near the box once, whatever its layer or trigger setting, judged by boxes
// alone without an exact shape test. min must not exceed max on either axis.
std::vector<Collider*> PhysicsWorld::CollidersInBox(Vec2 min, Vec2 max) {
  b2AABB box;
  box.lowerBound = ToB2(min);
  box.upperBound = ToB2(max);
  // Box2D's own tree, whose boxes are fattened: the rope wants what lies near as well.
  class Collect : public b2QueryCallback {
   public:
    bool ReportFixture(b2Fixture* fixture) override {
      Collider* c = ColliderOf(fixture);
      // Box2D reports a chain once for each child whose box is met, hence the search for
      // duplicates.
      if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      return true;
    }
    std::vector<Collider*> out;
  } collect;
  world_->world.QueryAABB(&collect, box);
  // Kinematic bodies parked out of the broad phase, with boxes as fat as it would give them.
  for (RigidBody* body : bodies_) {
    b2Body* b = B2(body->bodyHandle());
    // Enabled bodies have their proxies in the broad phase and were covered by the query above.
    if (b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        b2AABB piece;
        f->GetShape()->ComputeAABB(&piece, b->GetTransform(), child);
        const b2Vec2 fat{b2_aabbExtension, b2_aabbExtension};
        piece.lowerBound -= fat;
        piece.upperBound += fat;
        if (b2TestOverlap(piece, box)) {
          collect.ReportFixture(f);
          // One piece near enough brings in the whole collider; this leaves the loop over children
          // and goes on to the next fixture.
          break;
        }
      }
    }
  }
  // A member of a local object is not moved implicitly on return, so without std::move the vector
  // would be copied.
  return std::move(collect.out);
}

// Fills out in world space, reusing its storage between calls. Only polygons and circles set
// centre, and only circles set radius; for other kinds those fields keep whatever they held
// before, so callers must look at kind first.
void PhysicsWorld::ReadOutline(const Collider& collider, ColliderOutline& out) const {
  out.kind = ColliderOutline::Kind::None;
  out.points.clear();
  b2Fixture* fixture = FixtureOf(collider);
  if (!fixture) return;
  const b2Body* body = fixture->GetBody();
  const b2Shape* shape = fixture->GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_polygon: {
      auto* poly = static_cast<const b2PolygonShape*>(shape);
      out.kind = ColliderOutline::Kind::Polygon;
      out.centre = FromB2(body->GetWorldPoint(poly->m_centroid));
      // The corners follow the polygon's order and the first is not repeated, so whoever reads
      // them joins the last back to the first.
      for (int i = 0; i < poly->m_count; ++i) {
        out.points.push_back(FromB2(body->GetWorldPoint(poly->m_vertices[i])));
      }
      break;
    }
    case b2Shape::e_circle: {
      auto* circle = static_cast<const b2CircleShape*>(shape);
      out.kind = ColliderOutline::Kind::Circle;
      out.centre = FromB2(body->GetWorldPoint(circle->m_p));
      out.radius = circle->m_radius;
      break;
    }
    case b2Shape::e_chain:
    case b2Shape::e_edge: {
      out.kind = ColliderOutline::Kind::Segments;
      int count = shape->GetChildCount();
      // Each child adds its two ends as a pair, so n segments give 2n points: a chain through A, B
      // and C yields A, B, B, C. A lone edge has one child and takes the same path.
      for (int i = 0; i < count; ++i) {
        b2EdgeShape edge;
        if (shape->GetType() == b2Shape::e_chain) {
          static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, i);
        } else {
          edge = *static_cast<const b2EdgeShape*>(shape);
        }
        out.points.push_back(FromB2(body->GetWorldPoint(edge.m_vertex1)));
        out.points.push_back(FromB2(body->GetWorldPoint(edge.m_vertex2)));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace eng
