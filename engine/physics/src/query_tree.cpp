#include "query_tree.h"

#include <algorithm>

namespace eng {

namespace {

// Boxes grow by this much on every side, so that a ray grazing a shape's edge is not lost to
// rounding in the box test before the shape's own exact test.
constexpr float kBoxMargin = 1e-3f;
// A moving leaf keeps its place in the tree until its box leaves the box it was inserted with
// grown by this much (world units): a saw swinging to and fro is refitted where it is, and
// only one that travels far finds itself a better place. Refits turn nodes where that shrinks
// their boxes, so a leaf can stray this far before a new place is worth an insertion.
constexpr float kHomeMargin = 1.5f;
// More pieces than this waiting at once (a level loading) and more than the tree holds already:
// one build of the whole tree, which both costs less and walks faster than as many insertions.
constexpr int32 kBulkPieces = 64;

b2AABB Union(const b2AABB& a, const b2AABB& b) {
  b2AABB out;
  out.Combine(a, b);
  return out;
}

bool SameBox(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
}

}  // namespace

int32 QueryTree::AllocateNode() {
  if (freeNode_ == kNone) {
    nodes_.emplace_back();
    pieces_.emplace_back();
    return static_cast<int32>(nodes_.size() - 1);
  }
  int32 index = freeNode_;
  freeNode_ = pieces_[index].next;
  nodes_[index] = Node{};
  pieces_[index] = Piece{};
  return index;
}

void QueryTree::FreeNode(int32 index) {
  nodes_[index] = Node{};
  nodes_[index].height = -1;
  pieces_[index] = Piece{};
  pieces_[index].next = freeNode_;
  freeNode_ = index;
}

int32 QueryTree::Add(b2Fixture* fixture, Collider* collider) {
  int32 handle;
  if (freeEntries_.empty()) {
    handle = static_cast<int32>(entries_.size());
    entries_.emplace_back();
  } else {
    handle = freeEntries_.back();
    freeEntries_.pop_back();
  }
  Entry& entry = entries_[handle];
  // Pieces are linked back to front, so that the first piece ends up first in the list.
  for (int32 child = fixture->GetShape()->GetChildCount(); child-- > 0;) {
    int32 leaf = AllocateNode();
    pieces_[leaf].item = {fixture, child, collider};
    pieces_[leaf].next = entry.firstLeaf;
    entry.firstLeaf = leaf;
    ++leavesWaiting_;
  }
  if (entry.firstLeaf == kNone) {  // a shape without pieces: nothing to hold
    freeEntries_.push_back(handle);
    return kNone;
  }
  entry.dirty = true;
  dirty_.push_back(handle);
  return handle;
}

void QueryTree::Remove(int32 handle) {
  if (handle == kNone) return;
  Entry& entry = entries_[handle];
  for (int32 leaf = entry.firstLeaf; leaf != kNone;) {
    int32 next = pieces_[leaf].next;
    if (pieces_[leaf].inTree) RemoveLeaf(leaf);  // which counts it as waiting
    --leavesWaiting_;
    FreeNode(leaf);
    leaf = next;
  }
  entry = Entry{};  // a stale place in dirty_ finds it clean
  freeEntries_.push_back(handle);
}

void QueryTree::MarkMoved(int32 handle) {
  if (handle == kNone || entries_[handle].dirty) return;
  entries_[handle].dirty = true;
  dirty_.push_back(handle);
}

void QueryTree::ReadBox(int32 leaf) {
  const Item& item = pieces_[leaf].item;
  const b2Body* body = item.fixture->GetBody();
  b2AABB tight;
  if (body->IsEnabled()) {
    tight = item.fixture->GetAABB(item.child);
  } else {
    // A body out of Box2D's broad phase (a kinematic body far from anything it could touch)
    // has its boxes kept by nobody: the shape where the body stands gives the same one.
    item.fixture->GetShape()->ComputeAABB(&tight, body->GetTransform(), item.child);
  }
  const b2Vec2 margin{kBoxMargin, kBoxMargin};
  nodes_[leaf].box.lowerBound = tight.lowerBound - margin;
  nodes_[leaf].box.upperBound = tight.upperBound + margin;
}

// Leaves that stay near home are refitted where they stand, all of them in one pass over the
// nodes above them (saws moving every frame share most of those nodes); then the new leaves and
// those that travelled far are inserted one by one.
void QueryTree::Update() {
  if (dirty_.empty()) return;
  bool bulk = leavesWaiting_ > kBulkPieces && leavesWaiting_ > leavesInTree_;
  reinsert_.clear();
  for (int32 handle : dirty_) {
    Entry& entry = entries_[handle];
    if (!entry.dirty) continue;
    entry.dirty = false;
    for (int32 leaf = entry.firstLeaf; leaf != kNone; leaf = pieces_[leaf].next) {
      ReadBox(leaf);
      const Piece& piece = pieces_[leaf];
      if (bulk && !piece.inTree) continue;  // the build below takes it
      if (!piece.inTree || !piece.home.Contains(nodes_[leaf].box)) {
        reinsert_.push_back(leaf);
      } else if (nodes_[leaf].parent != kNone) {
        MarkForRefit(nodes_[leaf].parent);
      }
    }
  }
  dirty_.clear();
  if (root_ != kNone && pieces_[root_].refit) RefitMarked(root_);
  for (int32 leaf : reinsert_) {
    if (pieces_[leaf].inTree) RemoveLeaf(leaf);
    InsertLeaf(leaf);
  }
  if (bulk || (root_ != kNone && nodes_[root_].height > kMaxHeight)) RebuildAll();
}

void QueryTree::MarkForRefit(int32 index) {
  for (; index != kNone && !pieces_[index].refit; index = nodes_[index].parent) {
    pieces_[index].refit = true;
  }
}

void QueryTree::RefitMarked(int32 index) {
  pieces_[index].refit = false;
  if (pieces_[nodes_[index].child1].refit) RefitMarked(nodes_[index].child1);
  if (pieces_[nodes_[index].child2].refit) RefitMarked(nodes_[index].child2);
  Rotate(index);
  SetChildren(index, nodes_[index].child1, nodes_[index].child2);
}

void QueryTree::SetChildren(int32 parent, int32 a, int32 b) {
  Node& p = nodes_[parent];
  p.child1 = a;
  p.child2 = b;
  p.box = Union(nodes_[a].box, nodes_[b].box);
  p.height = 1 + std::max(nodes_[a].height, nodes_[b].height);
  nodes_[a].parent = parent;
  nodes_[b].parent = parent;
}

void QueryTree::ReplaceChild(int32 parent, int32 from, int32 to) {
  if (parent == kNone) {
    root_ = to;
  } else if (nodes_[parent].child1 == from) {
    nodes_[parent].child1 = to;
  } else {
    nodes_[parent].child2 = to;
  }
  nodes_[to].parent = parent;
}

// Goes down toward the child whose box would grow least by perimeter, and stops where pairing
// with the node itself costs less than going on: the usual greedy descent for trees of boxes.
void QueryTree::InsertLeaf(int32 leaf) {
  Node& node = nodes_[leaf];
  const b2Vec2 grow{kHomeMargin, kHomeMargin};
  pieces_[leaf].home.lowerBound = node.box.lowerBound - grow;
  pieces_[leaf].home.upperBound = node.box.upperBound + grow;
  pieces_[leaf].inTree = true;
  ++leavesInTree_;
  --leavesWaiting_;
  if (root_ == kNone) {
    root_ = leaf;
    node.parent = kNone;
    return;
  }
  const b2AABB box = node.box;
  int32 at = root_;
  while (!nodes_[at].IsLeaf()) {
    const Node& here = nodes_[at];
    float combined = Union(here.box, box).GetPerimeter();
    float pairHere = 2 * combined;
    float inherited = 2 * (combined - here.box.GetPerimeter());
    auto descend = [&](int32 child) {
      const Node& c = nodes_[child];
      float grown = Union(c.box, box).GetPerimeter();
      return (c.IsLeaf() ? grown : grown - c.box.GetPerimeter()) + inherited;
    };
    float cost1 = descend(here.child1);
    float cost2 = descend(here.child2);
    if (pairHere < cost1 && pairHere < cost2) break;
    at = cost1 <= cost2 ? here.child1 : here.child2;
  }
  int32 sibling = at;
  int32 oldParent = nodes_[sibling].parent;
  int32 parent = AllocateNode();
  ReplaceChild(oldParent, sibling, parent);
  SetChildren(parent, sibling, leaf);
  FixUpward(oldParent);
}

void QueryTree::RemoveLeaf(int32 leaf) {
  Node& node = nodes_[leaf];
  pieces_[leaf].inTree = false;
  --leavesInTree_;
  ++leavesWaiting_;
  int32 parent = node.parent;
  node.parent = kNone;
  if (parent == kNone) {
    root_ = kNone;
    return;
  }
  const Node& p = nodes_[parent];
  int32 sibling = p.child1 == leaf ? p.child2 : p.child1;
  int32 grand = p.parent;
  ReplaceChild(grand, parent, sibling);
  FreeNode(parent);
  FixUpward(grand);
}

void QueryTree::FixUpward(int32 index) {
  while (index != kNone) {
    const b2AABB before = nodes_[index].box;
    const int32 heightBefore = nodes_[index].height;
    Rotate(index);
    Node& node = nodes_[index];
    SetChildren(index, node.child1, node.child2);
    // The boxes above are made of this one: when it stays, so do they.
    if (node.height == heightBefore && SameBox(node.box, before)) return;
    index = node.parent;
  }
}

// Swaps a child with one of its sibling's children when that shrinks the sibling's box: the
// boxes of a node whose leaves moved or changed stay as small as the leaves allow, and the
// node's own box, holding the same leaves, does not change.
void QueryTree::Rotate(int32 index) {
  const Node& node = nodes_[index];
  int32 best = kNone;      // the grandchild that moves up
  int32 bestDown = kNone;  // the child that moves down in its place
  float bestGain = 0;
  const int32 children[2] = {node.child1, node.child2};
  for (int side = 0; side < 2; ++side) {
    int32 down = children[side];
    int32 other = children[1 - side];
    const Node& o = nodes_[other];
    if (o.IsLeaf()) continue;
    const int32 grand[2] = {o.child1, o.child2};
    for (int g = 0; g < 2; ++g) {
      // `down` takes grand[g]'s place beside grand[1 - g].
      float after = Union(nodes_[down].box, nodes_[grand[1 - g]].box).GetPerimeter();
      float gain = o.box.GetPerimeter() - after;
      if (gain > bestGain) {
        bestGain = gain;
        best = grand[g];
        bestDown = down;
      }
    }
  }
  if (best == kNone) return;
  int32 holder = nodes_[best].parent;
  int32 kept = nodes_[holder].child1 == best ? nodes_[holder].child2 : nodes_[holder].child1;
  int32 up = best;
  if (nodes_[index].child1 == bestDown) {
    nodes_[index].child1 = up;
  } else {
    nodes_[index].child2 = up;
  }
  nodes_[up].parent = index;
  SetChildren(holder, kept, bestDown);
}

void QueryTree::RebuildAll() {
  std::vector<int32> leaves;
  leaves.reserve(static_cast<size_t>(leavesInTree_ + leavesWaiting_));
  for (int32 i = 0; i < static_cast<int32>(nodes_.size()); ++i) {
    Node& node = nodes_[i];
    if (node.height < 0) continue;
    if (node.IsLeaf()) {
      leaves.push_back(i);
    } else {
      FreeNode(i);
    }
  }
  for (int32 leaf : leaves) {
    Piece& piece = pieces_[leaf];
    if (!piece.inTree) {
      piece.inTree = true;
      ++leavesInTree_;
      --leavesWaiting_;
    }
    const b2Vec2 grow{kHomeMargin, kHomeMargin};
    piece.home.lowerBound = nodes_[leaf].box.lowerBound - grow;
    piece.home.upperBound = nodes_[leaf].box.upperBound + grow;
  }
  root_ = leaves.empty() ? kNone : Build(leaves, 0, leaves.size());
  if (root_ != kNone) nodes_[root_].parent = kNone;
}

// Splits at the median of the pieces' centres along the wider side of their spread, which keeps
// the tree balanced (its height the log of the count) whatever the layout.
int32 QueryTree::Build(std::vector<int32>& leaves, size_t begin, size_t end) {
  if (end - begin == 1) return leaves[begin];
  b2Vec2 lo = nodes_[leaves[begin]].box.GetCenter();
  b2Vec2 hi = lo;
  for (size_t i = begin + 1; i < end; ++i) {
    b2Vec2 c = nodes_[leaves[i]].box.GetCenter();
    lo = b2Min(lo, c);
    hi = b2Max(hi, c);
  }
  bool alongX = hi.x - lo.x >= hi.y - lo.y;
  size_t mid = begin + (end - begin) / 2;
  std::nth_element(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                   leaves.begin() + static_cast<std::ptrdiff_t>(mid),
                   leaves.begin() + static_cast<std::ptrdiff_t>(end), [&](int32 a, int32 b) {
                     b2Vec2 ca = nodes_[a].box.GetCenter();
                     b2Vec2 cb = nodes_[b].box.GetCenter();
                     float ka = alongX ? ca.x : ca.y;
                     float kb = alongX ? cb.x : cb.y;
                     return ka < kb || (ka == kb && a < b);
                   });
  int32 a = Build(leaves, begin, mid);
  int32 b = Build(leaves, mid, end);
  int32 parent = AllocateNode();
  SetChildren(parent, a, b);
  return parent;
}

}  // namespace eng
