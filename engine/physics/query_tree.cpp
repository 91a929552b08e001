#include "engine/physics/query_tree.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace eng {

namespace {

// Boxes grow by this much on every side, so that a ray grazing a shape's edge is not lost to
// rounding in the box test before the shape's own exact test.
constexpr float kBoxMargin = 1e-3f;

b2AABB Union(const b2AABB& a, const b2AABB& b) {
  b2AABB out;
  out.Combine(a, b);
  return out;
}

}  // namespace

void QueryTree::Rebuild(const std::vector<Collider*>& colliders) {
  items_.clear();
  for (Collider* c : colliders) {
    b2Fixture* f = c->fixture();
    if (!f) continue;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      items_.push_back({f, child, c});
    }
  }
  nodes_.clear();
  if (items_.empty()) return;
  ReadBoxes();
  std::vector<b2Vec2> centers(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) centers[i] = boxes_[i].GetCenter();
  nodes_.reserve(2 * items_.size() / kLeafItems + 2);
  Build(0, static_cast<int32>(items_.size()), centers);
}

// Splits at the median of the pieces' centres along the wider side of their spread, which keeps
// the tree balanced (its depth the log of the count) whatever the layout.
int32 QueryTree::Build(int32 begin, int32 end, std::vector<b2Vec2>& centers) {
  int32 index = static_cast<int32>(nodes_.size());
  nodes_.emplace_back();
  b2AABB box = boxes_[begin];
  b2Vec2 lo = centers[begin];
  b2Vec2 hi = centers[begin];
  for (int32 i = begin + 1; i < end; ++i) {
    box = Union(box, boxes_[i]);
    lo = b2Min(lo, centers[i]);
    hi = b2Max(hi, centers[i]);
  }
  nodes_[index].box = box;
  if (end - begin <= kLeafItems) {
    nodes_[index].first = begin;
    nodes_[index].count = end - begin;
    return index;
  }
  // Items, boxes and centres move together: sort an index and apply it.
  bool alongX = hi.x - lo.x >= hi.y - lo.y;
  int32 mid = begin + (end - begin) / 2;
  std::vector<int32> order(static_cast<size_t>(end - begin));
  for (int32 i = begin; i < end; ++i) order[static_cast<size_t>(i - begin)] = i;
  std::nth_element(order.begin(), order.begin() + (mid - begin), order.end(),
                   [&](int32 a, int32 b) {
                     float ka = alongX ? centers[a].x : centers[a].y;
                     float kb = alongX ? centers[b].x : centers[b].y;
                     return ka < kb || (ka == kb && a < b);
                   });
  std::vector<Item> items(order.size());
  std::vector<b2AABB> boxes(order.size());
  std::vector<b2Vec2> moved(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    items[k] = items_[order[k]];
    boxes[k] = boxes_[order[k]];
    moved[k] = centers[order[k]];
  }
  std::copy(items.begin(), items.end(), items_.begin() + begin);
  std::copy(boxes.begin(), boxes.end(), boxes_.begin() + begin);
  std::copy(moved.begin(), moved.end(), centers.begin() + begin);

  Build(begin, mid, centers);
  int32 second = Build(mid, end, centers);
  nodes_[index].second = second;
  return index;
}

void QueryTree::ReadBoxes() {
  boxes_.resize(items_.size());
  const b2Vec2 margin{kBoxMargin, kBoxMargin};
  for (size_t i = 0; i < items_.size(); ++i) {
    const b2AABB& tight = items_[i].fixture->GetAABB(items_[i].child);
    boxes_[i].lowerBound = tight.lowerBound - margin;
    boxes_[i].upperBound = tight.upperBound + margin;
  }
}

void QueryTree::Refit() {
  if (nodes_.empty()) return;
  ReadBoxes();
  for (size_t k = nodes_.size(); k-- > 0;) {
    Node& node = nodes_[k];
    if (node.count > 0) {
      node.box = boxes_[node.first];
      for (int32 i = node.first + 1; i < node.first + node.count; ++i) {
        node.box = Union(node.box, boxes_[i]);
      }
    } else {
      node.box = Union(nodes_[k + 1].box, nodes_[node.second].box);
    }
  }
}

}  // namespace eng
