#pragma once
// The tree the world's queries walk: every piece of every fixture (a chain has one per segment)
// as a leaf of a bounding volume hierarchy of tight boxes. Rays walk it nearest box first and
// stop at boxes beyond the nearest hit so far, which Box2D's own tree (fat boxes, fixed child
// order) cannot do.
//
// Traps switch colliders on and off all the time, so the tree changes piece by piece: a fixture
// that comes or goes inserts or removes its own leaves, and a fixture whose body moved reads
// only its own boxes again. A whole level arriving at once is built in one pass instead, which
// gives a better tree than as many insertions. Private to engine/physics.

#include <box2d/box2d.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

  static constexpr int32 kNone = -1;

  /// Takes every piece of the fixture; they join the tree at the next Update. Returns the handle
  /// Remove and MarkMoved take.
  int32 Add(b2Fixture* fixture, Collider* collider);
  /// Drops the fixture's pieces at once (the fixture may be gone by the next Update).
  void Remove(int32 handle);
  /// The fixture's body moved: its pieces' boxes are read again at the next Update.
  void MarkMoved(int32 handle);
  /// Brings the tree up to date with what was added, removed and moved since the last call.
  void Update();
  /// Holds no piece, added or in the tree.
  bool empty() const { return root_ == kNone && leavesWaiting_ == 0; }

  /// Walks the pieces whose boxes the segment from p1 to p2 crosses, nearer boxes first. visit
  /// (const Item&, const b2RayCastInput&) returns as Box2D's ray callbacks do: -1 to ignore the
  /// piece, 0 to stop, a fraction to clip the segment there, 1 to go on unclipped. The input it
  /// gets is the segment clipped so far, from maxFraction on.
  template <class Visit>
  void RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Visit&& visit) const;
  /// Walks the pieces whose boxes meet box; visit(const Item&) returns false to stop.
  template <class Visit>
  void Query(const b2AABB& box, Visit&& visit) const;

 private:
  // The walks read only this much of a node, so that more of them share a cache line. Leaves
  // have no children; a free node has height -1.
  struct Node {
    b2AABB box;
    int32 parent = kNone;
    int32 child1 = kNone;
    int32 child2 = kNone;
    int32 height = 0;  // 0 for a leaf

    bool IsLeaf() const { return child1 == kNone; }
  };
  // What a leaf holds besides, at the same index as its node.
  struct Piece {
    Item item;
    b2AABB home;         // the box it was inserted with, grown: past it the leaf is inserted afresh
    int32 next = kNone;  // the next leaf of the same fixture; for a free node, the next free one
    bool inTree = false;
    bool refit = false;  // a node above a leaf that moved, waiting for RefitMarked
  };
  struct Entry {
    int32 firstLeaf = kNone;  // kNone while the handle is free
    bool dirty = false;       // in dirty_, waiting for Update
  };
  // Walks keep their pending nodes on a fixed stack; a tree taller than this is built afresh.
  static constexpr int kMaxHeight = 60;

  int32 AllocateNode();
  void FreeNode(int32 index);
  void ReadBox(int32 leaf);
  void InsertLeaf(int32 leaf);
  void RemoveLeaf(int32 leaf);
  /// Recomputes boxes and heights from index up to the root, rotating where that makes the
  /// boxes smaller.
  void FixUpward(int32 index);
  /// Marks index and the nodes above it for RefitMarked.
  void MarkForRefit(int32 index);
  /// What FixUpward does, once for every marked node below index (itself marked), children
  /// before parents.
  void RefitMarked(int32 index);
  void Rotate(int32 index);
  void SetChildren(int32 parent, int32 a, int32 b);
  void ReplaceChild(int32 parent, int32 from, int32 to);
  /// Builds the whole tree again from every leaf, splitting at medians.
  void RebuildAll();
  int32 Build(std::vector<int32>& leaves, size_t begin, size_t end);

  /// Where a segment enters a box, as a fraction of its length, if it does before maxFraction.
  struct Segment {
    b2Vec2 origin;
    b2Vec2 inverse;  // 1 / direction per axis, 0 where the direction is 0
    bool flat[2];    // the direction is 0 along the axis
#if defined(__SSE2__)
    __m128 origin4;   // origin.x, origin.y, origin.x, origin.y
    __m128 inverse4;  // the same for inverse
#endif
    bool Enters(const b2AABB& box, float maxFraction, float* enter) const;
    /// The same for a segment along an axis, whose other axis only tests the origin.
    bool EntersAlongAxes(const b2AABB& box, float maxFraction, float* enter) const;
  };

  std::vector<Node> nodes_;
  std::vector<Piece> pieces_;  // beside nodes_
  int32 freeNode_ = kNone;
  int32 root_ = kNone;
  int32 leavesInTree_ = 0;
  int32 leavesWaiting_ = 0;  // added, not yet inserted
  std::vector<Entry> entries_;
  std::vector<int32> freeEntries_;
  std::vector<int32> dirty_;     // handles added or moved since the last Update
  std::vector<int32> reinsert_;  // leaves of one Update that left their home boxes
};

inline bool QueryTree::Segment::Enters(const b2AABB& box, float maxFraction, float* enter) const {
  if (flat[0] || flat[1]) return EntersAlongAxes(box, maxFraction, enter);
    // Both axes clip before the one test: lo only grows and hi only shrinks, so a segment that
    // misses the box along x still ends with lo > hi. Each step is the same arithmetic, and picks
    // the same value (NaN included), as the axis walk below.
#if defined(__SSE2__)
  static_assert(sizeof(b2AABB) == 4 * sizeof(float));
  const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&box.lowerBound.x), origin4), inverse4);
  const __m128 t1 = _mm_movehl_ps(t, t);   // the upper bounds' fractions, x and y
  const __m128 nearT = _mm_min_ps(t1, t);  // t0 > t1 ? t1 : t0
  const __m128 farT = _mm_max_ps(t, t1);   // t0 > t1 ? t0 : t1
  __m128 lo = _mm_max_ss(nearT, _mm_setzero_ps());
  __m128 hi = _mm_min_ss(farT, _mm_set_ss(maxFraction));
  lo = _mm_max_ss(_mm_shuffle_ps(nearT, nearT, 1), lo);
  hi = _mm_min_ss(_mm_shuffle_ps(farT, farT, 1), hi);
  *enter = _mm_cvtss_f32(lo);
  return !_mm_comigt_ss(lo, hi);
#else
  float x0 = (box.lowerBound.x - origin.x) * inverse.x;
  float x1 = (box.upperBound.x - origin.x) * inverse.x;
  float y0 = (box.lowerBound.y - origin.y) * inverse.y;
  float y1 = (box.upperBound.y - origin.y) * inverse.y;
  float nearX = x0 > x1 ? x1 : x0;
  float farX = x0 > x1 ? x0 : x1;
  float nearY = y0 > y1 ? y1 : y0;
  float farY = y0 > y1 ? y0 : y1;
  float lo = nearX > 0 ? nearX : 0;
  float hi = farX < maxFraction ? farX : maxFraction;
  lo = nearY > lo ? nearY : lo;
  hi = farY < hi ? farY : hi;
  *enter = lo;
  return !(lo > hi);
#endif
}

inline bool QueryTree::Segment::EntersAlongAxes(const b2AABB& box, float maxFraction,
                                                float* enter) const {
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
void QueryTree::RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Visit&& visit) const {
  if (root_ == kNone) return;
  Segment segment;
  segment.origin = p1;
  b2Vec2 d = p2 - p1;
  segment.flat[0] = d.x == 0;
  segment.flat[1] = d.y == 0;
  segment.inverse = {segment.flat[0] ? 0 : 1 / d.x, segment.flat[1] ? 0 : 1 / d.y};
#if defined(__SSE2__)
  segment.origin4 = _mm_setr_ps(p1.x, p1.y, p1.x, p1.y);
  segment.inverse4 =
      _mm_setr_ps(segment.inverse.x, segment.inverse.y, segment.inverse.x, segment.inverse.y);
#endif

  b2RayCastInput input{p1, p2, maxFraction};
  struct Pending {
    int32 node;
    float enter;
  };
  Pending stack[kMaxHeight + 2];
  int depth = 0;
  float enter = 0;
  if (!segment.Enters(nodes_[root_].box, input.maxFraction, &enter)) return;
  stack[depth++] = {root_, enter};
  while (depth > 0) {
    Pending next = stack[--depth];
    if (next.enter > input.maxFraction) continue;  // a nearer hit was found since
    const Node& node = nodes_[next.node];
    if (node.IsLeaf()) {
      float value = visit(pieces_[next.node].item, input);
      if (value == 0) return;
      if (value > 0 && value < input.maxFraction) input.maxFraction = value;
      continue;
    }
    int32 a = node.child1;
    int32 b = node.child2;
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
  if (root_ == kNone) return;
  int32 stack[kMaxHeight + 2];
  int depth = 0;
  stack[depth++] = root_;
  while (depth > 0) {
    int32 index = stack[--depth];
    const Node& node = nodes_[index];
    if (!b2TestOverlap(node.box, box)) continue;
    if (node.IsLeaf()) {
      if (!visit(pieces_[index].item)) return;
      continue;
    }
    stack[depth++] = node.child2;
    stack[depth++] = node.child1;
  }
}

}  // namespace eng
