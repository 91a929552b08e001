#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace eng {

RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  return p ? dynamic_cast<RectTransform*>(p) : nullptr;
}

Rect RectTransform::rect() const {
  if (RectTransform* p = parentRect()) return RectIn(p->rect());
  return RectIn({});
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point of the parent's rectangle the anchors refer to, in the parent's local space: the
// anchor box interpolated by our pivot, so that a stretched element keeps its pivot in place.
Vec2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
  Vec2 anchor{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
              Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
}

void RectTransform::SyncLocalPosition() {
  RectTransform* p = parentRect();
  SyncLocalPositionIn(p ? p->rect() : Rect{}, p != nullptr);
}

void RectTransform::SyncLocalPosition(const Rect& parentRect) {
  SyncLocalPositionIn(parentRect, true);
}

void RectTransform::SyncLocalPositionIn(const Rect& parent, bool hasParent) {
  Vec3 local = localPosition();
  Vec2 reference = hasParent ? AnchorReferenceIn(parent) : Vec2{};
  if (placed_ && (local.x != placedLocal_.x || local.y != placedLocal_.y)) {
    // Someone moved the transform directly: the local position they set is what they meant.
    anchoredPosition_ = local.xy() - reference;
  }
  Vec2 wanted = reference + anchoredPosition_;
  if (wanted.x != local.x || wanted.y != local.y) SetLocalPosition({wanted, local.z});
  placedLocal_ = wanted;
  placed_ = true;
}

void RectTransform::SyncHierarchy() {
  RectTransform* p = parentRect();
  SyncHierarchyIn(p ? p->rect() : Rect{}, p != nullptr);
}

void RectTransform::SyncHierarchy(const Rect& parentRect) {
  SyncHierarchyIn(parentRect, true);
}

// Each element's rectangle is worked out once and handed down, instead of every child walking
// up the whole chain of parents again.
void RectTransform::SyncHierarchyIn(const Rect& parent, bool hasParent) {
  SyncLocalPositionIn(parent, hasParent);
  const Rect own = hasParent ? RectIn(parent) : RectIn({});
  for (auto& child : gameObject()->children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->SyncHierarchyIn(own, true);
  }
}

Vec2 RectTransform::anchoredPosition() {
  SyncLocalPosition();
  return anchoredPosition_;
}

// Setters sync first so that a pending direct move is taken in before the new value lands, and
// then re-place the children, whose anchor points may have moved with our rectangle. A value
// that does not change moves no child: the canvas and the layout set the same values every
// frame, and re-placing a whole tree for each would cost more than the rest of the frame.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  RectTransform* p = parentRect();
  SetAnchoredPositionIn(v, p ? p->rect() : Rect{}, p != nullptr);
}

void RectTransform::SetAnchoredPosition(Vec2 v, const Rect& parentRect) {
  SetAnchoredPositionIn(v, parentRect, true);
}

void RectTransform::SetAnchoredPositionIn(Vec2 v, const Rect& parent, bool hasParent) {
  SyncLocalPositionIn(parent, hasParent);
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  SyncLocalPositionIn(parent, hasParent);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
  SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SyncLocalPosition();
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  SyncHierarchy();
}

void RectTransform::SetPivot(Vec2 v) {
  SyncLocalPosition();
  if (v == pivot_) return;
  pivot_ = v;
  SyncHierarchy();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  SyncLocalPosition();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  SyncHierarchy();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vec2 parentSize{};
  if (RectTransform* p = parentRect()) parentSize = {p->rect().width, p->rect().height};
  Vec2 d = sizeDelta_;
  if (axis == 0) {
    d.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    d.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(d);
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
          anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  SyncLocalPosition();
  Vec2 change = v - offsetMin();
  sizeDelta_ = sizeDelta_ - change;
  anchoredPosition_ =
      anchoredPosition_ + Vec2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)};
  SyncHierarchy();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  SyncLocalPosition();
  Vec2 change = v - offsetMax();
  sizeDelta_ = sizeDelta_ + change;
  anchoredPosition_ = anchoredPosition_ + Vec2{change.x * pivot_.x, change.y * pivot_.y};
  SyncHierarchy();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = TransformPoint({r.x, r.y, 0});
  out[1] = TransformPoint({r.x, r.y + r.height, 0});
  out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::screenRect() const {
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) return {};
  canvas = canvas->rootCanvas();
  Vec3 corners[4];
  GetWorldCorners(corners);
  Vec2 lo = canvas->WorldToScreen(corners[0]);
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    Vec2 p = canvas->WorldToScreen(corners[i]);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* CreateUiObject(Scene& scene, const std::string& name, GameObject* parent) {
  GameObject* o = scene.CreateObject(name, parent);
  RectTransform* rt = o->ReplaceTransform<RectTransform>();
  static const TypeName kRectTransform("RectTransform");
  rt->SetTypeName(kRectTransform);
  return rt;
}

}  // namespace eng
