/*
 * Turns the fields of box, circle, polygon and edge colliders into Box2D shapes. Setters store a
 * value and mark the shape dirty; BuildShape takes the local points through the object's world
 * placement into the host body's frame and fills the caller's ShapeStore. It returns nullptr on
 * success, or a message with the store's shape pointer left untouched. The checks run on converted
 * points, so the object's scale counts.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include "b2_convert.h"
#include "engine/scene/transform.h"
#include "shape_store.h"

namespace eng {

namespace {

// Local points of the object, into the host body's frame.
std::vector<b2Vec2> ToHost(const Transform& t, const Collider::HostFrame& host,
                           const std::vector<Vec2>& local) {
  std::vector<b2Vec2> out;
  out.reserve(local.size());
  const Transform::WorldPlacement world = t.worldPlacement();  // one walk for every point
  for (Vec2 p : local) out.push_back(ToB2(host.Local(world.Apply(Vec3(p)).xy())));
  return out;
}

// The shoelace sum, positive for counterclockwise points and negative for clockwise ones. The
// square (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, twice its area of 4.
float TwiceArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
  return a;
}

// Box2D asserts on polygons it cannot build; refuse them first.
const char* MakePolygon(const std::vector<b2Vec2>& points, ShapeStore& out) {
  if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    return "a polygon takes 3 to 8 points";
  }
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      // Every pair is checked, not just neighbours, against two slops squared: with a slop of
      // 0.005, points 0.008 apart give 0.000064 < 0.0001 and are refused.
      if (b2DistanceSquared(points[i], points[j]) < 4 * b2_linearSlop * b2_linearSlop) {
        return "the shape has points too close together or no area";
      }
    }
  }
  // The sign is ignored because Set builds the convex hull and winds it itself, so a box mirrored
  // by a negative scale still works.
  if (std::fabs(TwiceArea(points)) < 1e-6f) return "the shape has no area";
  out.polygon.Set(points.data(), static_cast<int32>(points.size()));
  out.shape = &out.polygon;
  return nullptr;
}

}  // namespace

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
  Collider::Reflect(f);
  f.Add("size", &BoxCollider::size_);
  f.Add("offset", &BoxCollider::offset_);
}

void BoxCollider::SetSize(Vec2 size) {
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

const char* BoxCollider::BuildShape(const HostFrame& host, ShapeStore& out) const {
  Vec2 h = size_ * 0.5f;
  std::vector<Vec2> corners{offset_ + Vec2{-h.x, -h.y}, offset_ + Vec2{h.x, -h.y},
                            offset_ + Vec2{h.x, h.y}, offset_ + Vec2{-h.x, h.y}};
  return MakePolygon(ToHost(*transform(), host, corners), out);
}

void CircleCollider::Reflect(Fields<CircleCollider>& f) {
  Collider::Reflect(f);
  f.Add("radius", &CircleCollider::radius_);
  f.Add("offset", &CircleCollider::offset_);
}

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

const char* CircleCollider::BuildShape(const HostFrame& host, ShapeStore& out) const {
  Vec3 s = transform()->lossyScale();
  // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2,
  // -3) gives 1.5.
  float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  // Negated so that a NaN radius is refused too.
  if (!(r > b2_linearSlop)) return "the circle's radius is too small";
  out.circle.m_p = ToB2(host.Local(transform()->TransformPoint(Vec3(offset_)).xy()));
  out.circle.m_radius = r;
  out.shape = &out.circle;
  return nullptr;
}

void PolygonCollider::Reflect(Fields<PolygonCollider>& f) {
  Collider::Reflect(f);
  f.Add("points", &PolygonCollider::points_);
}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

const char* PolygonCollider::BuildShape(const HostFrame& host, ShapeStore& out) const {
  return MakePolygon(ToHost(*transform(), host, points_), out);
}

void EdgeCollider::Reflect(Fields<EdgeCollider>& f) {
  Collider::Reflect(f);
  f.Add("points", &EdgeCollider::points_);
}

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

const char* EdgeCollider::BuildShape(const HostFrame& host, ShapeStore& out) const {
  std::vector<b2Vec2> p = ToHost(*transform(), host, points_);
  if (p.size() < 2) return "an edge chain takes at least 2 points";
  // Only neighbours are compared, so a chain may cross itself or return to an earlier point.
  for (size_t i = 1; i < p.size(); ++i) {
    if (b2DistanceSquared(p[i - 1], p[i]) <= b2_linearSlop * b2_linearSlop) {
      return "the edge chain has consecutive points too close together";
    }
  }
  // The ghost points continue the first and last segments straight on, so the ends count as flat:
  // (0,0) followed by (1,0) puts one at (-1,0). Reading p[1] relies on the size check above.
  b2Vec2 before = 2.0f * p[0] - p[1];
  b2Vec2 after = 2.0f * p.back() - p[p.size() - 2];
  out.chain.CreateChain(p.data(), static_cast<int32>(p.size()), before, after);
  out.shape = &out.chain;
  return nullptr;
}

}  // namespace eng
