#pragma once
// The world's query trees, one for each layer and for each of still and moving pieces: a cast
// walks only the trees of the layers its filter sees (a rope cast against hazards never meets a
// wall), and the saws moving every frame refit a small tree of their own while the walls' tree
// stays as it was built. Casts walk the trees one after another, each clipped by the nearest
// hit so far. Private to engine/physics.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/physics/layers.h"
#include "query_tree.h"

namespace eng {

class QueryForest {
 public:
  /// Which tree a fixture goes to: its collider's layer, and whether its body moves.
  static int32 KeyOf(int layer, bool moving) { return layer * 2 + (moving ? 1 : 0); }
  static constexpr int32 kKeys = kLayerCount * 2;

  /// QueryTree's Add, Remove and MarkMoved on the tree of key.
  int32 Add(int32 key, b2Fixture* fixture, Collider* collider) {
    changed_ |= Bit(key);
    return trees_[static_cast<size_t>(key)].Add(fixture, collider);
  }
  void Remove(int32 key, int32 handle) {
    changed_ |= Bit(key);
    trees_[static_cast<size_t>(key)].Remove(handle);
  }
  void MarkMoved(int32 key, int32 handle) {
    changed_ |= Bit(key);
    trees_[static_cast<size_t>(key)].MarkMoved(handle);
  }
  /// Brings the trees that changed up to date.
  void Update() {
    for (uint64_t left = changed_; left != 0; left &= left - 1) {
      int32 key = std::countr_zero(left);
      QueryTree& t = trees_[static_cast<size_t>(key)];
      t.Update();
      filled_ = t.empty() ? filled_ & ~Bit(key) : filled_ | Bit(key);
    }
    changed_ = 0;
  }

  /// QueryTree::RayCast over the trees of the layers in mask, the segment clipped across them.
  template <class Visit>
  void RayCast(b2Vec2 p1, b2Vec2 p2, LayerMask mask, Visit&& visit) const;
  /// QueryTree::Query over the trees of the layers in mask; visit returns false to stop.
  template <class Visit>
  void Query(const b2AABB& box, LayerMask mask, Visit&& visit) const;

 private:
  static uint64_t Bit(int32 key) { return uint64_t{1} << key; }
  /// The trees of the layers in mask that hold something.
  uint64_t Seen(LayerMask mask) const {
    uint64_t seen = 0;
    for (uint64_t left = filled_; left != 0; left &= left - 1) {
      int32 key = std::countr_zero(left);
      if (MaskHasLayer(mask, key / 2)) seen |= Bit(key);
    }
    return seen;
  }

  std::array<QueryTree, kKeys> trees_;
  uint64_t changed_ = 0;  // trees added to, removed from or moved in since the last Update
  uint64_t filled_ = 0;   // trees that hold a piece
};

template <class Visit>
void QueryForest::RayCast(b2Vec2 p1, b2Vec2 p2, LayerMask mask, Visit&& visit) const {
  float clip = 1;
  bool stopped = false;
  for (uint64_t left = Seen(mask); left != 0 && !stopped; left &= left - 1) {
    trees_[static_cast<size_t>(std::countr_zero(left))].RayCast(
        p1, p2, clip, [&](const QueryTree::Item& item, const b2RayCastInput& input) -> float {
          float value = visit(item, input);
          if (value == 0) stopped = true;
          if (value > 0 && value < clip) clip = value;
          return value;
        });
  }
}

template <class Visit>
void QueryForest::Query(const b2AABB& box, LayerMask mask, Visit&& visit) const {
  bool stopped = false;
  for (uint64_t left = Seen(mask); left != 0 && !stopped; left &= left - 1) {
    trees_[static_cast<size_t>(std::countr_zero(left))].Query(box,
                                                              [&](const QueryTree::Item& item) {
                                                                if (visit(item)) return true;
                                                                stopped = true;
                                                                return false;
                                                              });
  }
}

}  // namespace eng
