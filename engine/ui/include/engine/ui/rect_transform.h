#pragma once
// RectTransform: the placement of an interface element as a rectangle inside its parent's
// rectangle. Anchors are fractions of the parent rectangle; the element's own size is the
// anchored span plus sizeDelta; anchoredPosition places the pivot relative to the anchors.
//
// The anchored fields are what content authors and layout write. The Transform's local
// position is kept consistent with them (pivot = parent's anchor point + anchoredPosition) so
// that world positions, TransformPoint and friends work on interface objects like on any other.
// A direct move of the Transform (a position tween) is taken in: the next sync derives
// anchoredPosition from the moved local position.

#include <string>

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;

class RectTransform : public Transform {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  /// Pivot relative to the anchor reference point, in the parent's units.
  Vec2 anchoredPosition();
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  /// The same, with the parent's rectangle already at hand (a layout placing many children).
  void SetAnchoredPosition(Vec2 v, const Rect& parentRect);
  /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors, as an editor would.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  /// The rectangle in local units, relative to the pivot (x, y is the lower-left corner).
  Rect rect() const;
  /// The parent's RectTransform, or null at a canvas root.
  RectTransform* parentRect() const;
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 out[4]) const;
  /// The rectangle in screen pixels from the bottom-left (axis-aligned bounds of the corners),
  /// through the canvas this element belongs to; the empty rect without a canvas.
  Rect screenRect() const;

  /// Brings the Transform's local position in line with the anchored fields. Layout and the
  /// interface system call it top-down; accessors call it for their own element.
  void SyncLocalPosition();
  /// The same, with the parent's rectangle already at hand (a pass walking down the tree).
  void SyncLocalPosition(const Rect& parentRect);
  /// SyncLocalPosition on this element and everything below it.
  void SyncHierarchy();
  /// The same, with the parent's rectangle already at hand.
  void SyncHierarchy(const Rect& parentRect);
  /// The rectangle this element has inside a parent rectangle of that size.
  Rect RectIn(const Rect& parentRect) const;

  static void Reflect(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin_);
    f.Add("anchorMax", &RectTransform::anchorMax_);
    f.Add("pivot", &RectTransform::pivot_);
    f.Add("sizeDelta", &RectTransform::sizeDelta_);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition_);
  }

 private:
  Vec2 AnchorReferenceIn(const Rect& parentRect) const;
  void SyncLocalPositionIn(const Rect& parentRect, bool hasParent);
  void SyncHierarchyIn(const Rect& parentRect, bool hasParent);
  void SetAnchoredPositionIn(Vec2 v, const Rect& parentRect, bool hasParent);

  Vec2 anchorMin_{0.5f, 0.5f};  ///< fraction of the parent rect, (0, 0) its lower left
  Vec2 anchorMax_{0.5f, 0.5f};  ///< fraction of the parent rect, (1, 1) its upper right
  Vec2 pivot_{0.5f, 0.5f};      ///< fraction of the own rect the position refers to
  Vec2 sizeDelta_{100, 100};    ///< size minus the anchored span, in parent units
  Vec2 anchoredPosition_{};     ///< pivot relative to the anchors, in parent units
  bool placed_ = false;         // local position was written by a sync
  Vec2 placedLocal_{};          // the local position that sync wrote
};

/// A new interface object: a game object whose transform is a RectTransform.
RectTransform* CreateUiObject(Scene& scene, const std::string& name, GameObject* parent = nullptr);

}  // namespace eng
