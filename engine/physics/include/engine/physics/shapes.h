#pragma once
// The collider shapes: box, circle, convex polygon and open edge chain. Sizes and points are in
// the object's local units; the object's world scale scales them.

#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  /// Local units, full width and height.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  /// Local units, centre of the box from the object's origin.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  static void Reflect(Fields<BoxCollider>& f);

 protected:
  const char* BuildShape(const HostFrame& host, ShapeStore& out) const override;

 private:
  Vec2 size_{1, 1};
  Vec2 offset_;
};

class CircleCollider : public Collider {
 public:
  /// Local units; scaled by the larger of the object's x and y scales.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  static void Reflect(Fields<CircleCollider>& f);

 protected:
  const char* BuildShape(const HostFrame& host, ShapeStore& out) const override;

 private:
  float radius_ = 0.5f;
  Vec2 offset_;
};

/// A convex polygon of 3 to 8 points; other point sets are replaced by their convex hull.
class PolygonCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

  static void Reflect(Fields<PolygonCollider>& f);

 protected:
  const char* BuildShape(const HostFrame& host, ShapeStore& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open chain of line segments through at least two points; solid from both sides.
class EdgeCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

  static void Reflect(Fields<EdgeCollider>& f);

 protected:
  const char* BuildShape(const HostFrame& host, ShapeStore& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
