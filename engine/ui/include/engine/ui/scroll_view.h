#pragma once
// ScrollView: a content rectangle that the pointer drags inside a viewport. Elastic movement
// lets the content be pulled past its ends and springs it back; clamped movement stops it at
// the ends. Released with speed, the content glides on and slows down (inertia).
//
// The content must be a direct child of the viewport (the viewport is the scroll view's own
// rectangle when none is set). Positions are in the viewport's local units.

#include "engine/prefab/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng {

class ScrollView : public Component {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;   ///< the rectangle that moves
  Ref<RectTransform> viewport;  ///< the window onto the content; null: this object's rectangle
  bool horizontal = false;      ///< scrolls left and right
  bool vertical = true;         ///< scrolls up and down
  MovementType movementType = MovementType::Elastic;  ///< what happens at the ends
  float elasticity = 0.1f;          ///< seconds an elastic overshoot takes to settle, roughly
  bool inertia = true;              ///< keeps moving after a release with speed
  float decelerationRate = 0.135f;  ///< fraction of the speed left after one second
  float scrollSensitivity = 80;     ///< viewport units one wheel notch moves the content
  UiEvent onValueChanged;           ///< the content moved (fires in LateUpdate)
  UiEvent onBeginDrag;              ///< a drag of the content started

  /// Where the view is along the content, 0..1 each way: x 0 is the left end, y 0 the bottom
  /// end and 1 the top. An axis whose content fits in the view reads 0 or 1 by which end it
  /// sits at, and setting it changes nothing.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);

  /// Content speed in viewport units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }
  /// The viewport's rectangle (or this object's).
  RectTransform* viewRect() const;

  // The pointer, in screen pixels; the interface system calls these.
  void BeginDrag(Vec2 pixels);
  void Drag(Vec2 pixels);
  void EndDrag();
  /// A wheel turned over the view by notches (x right, y up the page): the content moves by
  /// scrollSensitivity a notch, within its ends whatever the movement type.
  void Scroll(Vec2 notches);

  /// Advances glide and spring by dt seconds and fires onValueChanged if the content moved
  /// (LateUpdate does it with the frame's unscaled time).
  void Step(float dt);

  static void Reflect(Fields<ScrollView>& f);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  Bounds ViewBounds() const;
  /// The content's bounds in viewport units, widened to the view's size where it is smaller
  /// (around the content's pivot), so that a short content rests at its pivot's end.
  Bounds ContentBounds() const;
  /// How far the content, moved by delta, must go back to lie inside the view.
  Vec2 OffsetToFit(Vec2 delta) const;
  Vec2 PointerInView(Vec2 pixels) const;
  void MoveContentTo(Vec2 anchored);

  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 previousPosition_{};
  bool hasPrevious_ = false;
};

}  // namespace eng
