#pragma once
// The tree the world's queries walk: every piece of every fixture (a chain has one per segment)
// in a bounding volume hierarchy of tight boxes, built when fixtures come or go and refitted
// when bodies move. Rays walk it nearest box first and stop at boxes beyond the nearest hit so
// far, which Box2D's own tree (fat boxes, fixed child order) cannot do. Private to
// engine/physics.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

class Collider;

class QueryTree {
 public:
  /// One piece of a fixture.
  struct Item {
    b2Fixture* fixture = nullptr;
    int32 child = 0;  ///< the piece's index in its shape
    Collider* collider = nullptr;
  };

  /// Takes every piece of the fixtures of the colliders given (those without one are skipped).
  void Rebuild(const std::vector<Collider*>& colliders);
  /// Reads every piece's box again, after bodies moved, keeping the tree's shape.
  void Refit();

  /// Walks the pieces whose boxes the segment from p1 to p2 crosses, nearer boxes first. visit
  /// (const Item&, const b2RayCastInput&) returns as Box2D's ray callbacks do: -1 to ignore the
  /// piece, 0 to stop, a fraction to clip the segment there, 1 to go on unclipped. The input it
  /// gets is the segment clipped so far.
  template <class Visit>
  void RayCast(b2Vec2 p1, b2Vec2 p2, Visit&& visit) const;
  /// Walks the pieces whose boxes meet box; visit(const Item&) returns false to stop.
  template <class Visit>
  void Query(const b2AABB& box, Visit&& visit) const;

 private:
  // Internal nodes have their first child right after them and the second at `second`; leaves
  // hold `count` items from `first`. Children come after their parent, so a refit runs
  // backwards.
  struct Node {
    b2AABB box;
    int32 second = -1;
    int32 first = 0;
    int32 count = 0;  // 0 for an internal node
  };
  static constexpr int kLeafItems = 4;
  // Deeper than any tree of median splits holding fewer than 2^60 items.
  static constexpr int kMaxDepth = 64;

  int32 Build(int32 begin, int32 end, std::vector<b2Vec2>& centers);
  void ReadBoxes();

  /// Where a segment enters a box, as a fraction of its length, if it does before maxFraction.
  struct Segment {
    b2Vec2 origin;
    b2Vec2 inverse;  // 1 / direction per axis, 0 where the direction is 0
    bool flat[2];    // the direction is 0 along the axis
    bool Enters(const b2AABB& box, float maxFraction, float* enter) const;
  };

  std::vector<Item> items_;
  std::vector<b2AABB> boxes_;  // per item, in items_' order
  std::vector<Node> nodes_;
};

inline bool QueryTree::Segment::Enters(const b2AABB& box, float maxFraction, float* enter) const {
  float lo = 0;
  float hi = maxFraction;
  const float o[2] = {origin.x, origin.y};
  const float inv[2] = {inverse.x, inverse.y};
  const float mins[2] = {box.lowerBound.x, box.lowerBound.y};
  const float maxs[2] = {box.upperBound.x, box.upperBound.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (flat[axis]) {
      if (o[axis] < mins[axis] || o[axis] > maxs[axis]) return false;
      continue;
    }
    float t0 = (mins[axis] - o[axis]) * inv[axis];
    float t1 = (maxs[axis] - o[axis]) * inv[axis];
    if (t0 > t1) std::swap(t0, t1);
    lo = t0 > lo ? t0 : lo;
    hi = t1 < hi ? t1 : hi;
    if (lo > hi) return false;
  }
  *enter = lo;
  return true;
}

template <class Visit>
void QueryTree::RayCast(b2Vec2 p1, b2Vec2 p2, Visit&& visit) const {
  if (nodes_.empty()) return;
  Segment segment;
  segment.origin = p1;
  b2Vec2 d = p2 - p1;
  segment.flat[0] = d.x == 0;
  segment.flat[1] = d.y == 0;
  segment.inverse = {segment.flat[0] ? 0 : 1 / d.x, segment.flat[1] ? 0 : 1 / d.y};

  b2RayCastInput input{p1, p2, 1};
  struct Pending {
    int32 node;
    float enter;
  };
  Pending stack[kMaxDepth + 1];
  int depth = 0;
  float enter = 0;
  if (!segment.Enters(nodes_[0].box, input.maxFraction, &enter)) return;
  stack[depth++] = {0, enter};
  while (depth > 0) {
    Pending next = stack[--depth];
    if (next.enter > input.maxFraction) continue;  // a nearer hit was found since
    const Node& node = nodes_[next.node];
    if (node.count > 0) {
      for (int32 i = node.first; i < node.first + node.count; ++i) {
        if (!segment.Enters(boxes_[i], input.maxFraction, &enter)) continue;
        float value = visit(items_[i], input);
        if (value == 0) return;
        if (value > 0 && value < input.maxFraction) input.maxFraction = value;
      }
      continue;
    }
    int32 a = next.node + 1;
    int32 b = node.second;
    float enterA = 0;
    float enterB = 0;
    bool hitA = segment.Enters(nodes_[a].box, input.maxFraction, &enterA);
    bool hitB = segment.Enters(nodes_[b].box, input.maxFraction, &enterB);
    // The nearer child goes on top, so it is walked first.
    if (hitA && hitB && enterA < enterB) {
      stack[depth++] = {b, enterB};
      stack[depth++] = {a, enterA};
    } else if (hitA && hitB) {
      stack[depth++] = {a, enterA};
      stack[depth++] = {b, enterB};
    } else if (hitA) {
      stack[depth++] = {a, enterA};
    } else if (hitB) {
      stack[depth++] = {b, enterB};
    }
  }
}

template <class Visit>
void QueryTree::Query(const b2AABB& box, Visit&& visit) const {
  if (nodes_.empty()) return;
  int32 stack[kMaxDepth + 1];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    int32 index = stack[--depth];
    const Node& node = nodes_[index];
    if (!b2TestOverlap(node.box, box)) continue;
    if (node.count > 0) {
      for (int32 i = node.first; i < node.first + node.count; ++i) {
        if (b2TestOverlap(boxes_[i], box) && !visit(items_[i])) return;
      }
      continue;
    }
    stack[depth++] = node.second;
    stack[depth++] = index + 1;
  }
}

}  // namespace eng
