/*
 * Scrolls a content rectangle inside a view by dragging, by wheel notches or from code. Bounds of
 * both are compared in the view's local space, and OffsetToFit gives the correction that brings
 * the content back within its ends. BeginDrag records the start, Drag places the content from it,
 * and EndDrag hands over to Step, which springs back or glides on. Step also measures the drag
 * speed and reports movement, so it has to run every frame.
 */
#include "engine/ui/scroll_view.h"

#include "engine/prefab/enum_codec.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace eng {

template <>
struct EnumNames<ScrollView::MovementType> {
  static constexpr std::pair<const char*, ScrollView::MovementType> kNames[] = {
      {"Unrestricted", ScrollView::MovementType::Unrestricted},
      {"Elastic", ScrollView::MovementType::Elastic},
      {"Clamped", ScrollView::MovementType::Clamped}};
};
template <>
struct FieldCodec<ScrollView::MovementType> : EnumByName<ScrollView::MovementType> {};

void ScrollView::Reflect(Fields<ScrollView>& f) {
  f.Add("content", &ScrollView::content);
  f.Add("viewport", &ScrollView::viewport);
  f.Add("horizontal", &ScrollView::horizontal);
  f.Add("vertical", &ScrollView::vertical);
  f.Add("movementType", &ScrollView::movementType);
  f.Add("elasticity", &ScrollView::elasticity);
  f.Add("inertia", &ScrollView::inertia);
  f.Add("decelerationRate", &ScrollView::decelerationRate);
  f.Add("scrollSensitivity", &ScrollView::scrollSensitivity);
  f.Add("onValueChanged", &ScrollView::onValueChanged);
  f.Add("onBeginDrag", &ScrollView::onBeginDrag);
}

namespace {

// Below this speed (viewport units per second) a glide or spring counts as stopped.
constexpr float kRestSpeed = 1;

// How far content pulled past an end by `overshoot` is shown to go: it follows the finger
// less and less the farther it is pulled, never more than one view size.
float RubberBand(float overshoot, float viewSize) {
  // Pulled 100 past the end of a 400 view, the content shows about 48. A view without size would
  // mean dividing by zero.
  if (viewSize <= 0) return 0;
  float sign = overshoot < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards target that settles in about smoothTime seconds; velocity
// carries over between calls.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target: the spring comes to rest on it.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float Axis(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

// Without a viewport the element's own rectangle is the view.
RectTransform* ScrollView::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

ScrollView::Bounds ScrollView::ViewBounds() const {
  RectTransform* view = viewRect();
  if (!view) return {};
  Rect r = view->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// The content's box in the view's local space, taken from all four corners so that rotation and
// scale count.
ScrollView::Bounds ScrollView::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (!c || !view) return {};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo = view->InverseTransformPoint(corners[0]).xy();
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    Vec2 p = view->InverseTransformPoint(corners[i]).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Bounds v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // Content smaller than the view is treated as if it filled it, grown around its pivot. With a
    // view 400 high, content 100 high and pivot y 1, the missing 300 all goes below, so the
    // content rests at the top. Without this, both ends could never fit at once.
    float missing = (Axis(v.max, axis) - Axis(v.min, axis)) - (Axis(hi, axis) - Axis(lo, axis));
    if (missing > 0) {
      float pivot = Axis(c->pivot(), axis);
      SetAxis(lo, axis, Axis(lo, axis) - missing * pivot);
      SetAxis(hi, axis, Axis(hi, axis) + missing * (1 - pivot));
    }
  }
  return {lo, hi};
}

// What must be added, after a move by delta, to leave no gap at an end. For a view from 0 to 100
// and content from 0 to 300, a delta of 20 opens a gap on the low side and gives -20. Axes that do
// not scroll get 0.
Vec2 ScrollView::OffsetToFit(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds v = ViewBounds();
  Bounds c = ContentBounds();
  bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    float lo = Axis(c.min, axis) + Axis(delta, axis);
    float hi = Axis(c.max, axis) + Axis(delta, axis);
    if (lo > Axis(v.min, axis)) {
      SetAxis(offset, axis, Axis(v.min, axis) - lo);
    } else if (hi < Axis(v.max, axis)) {
      SetAxis(offset, axis, Axis(v.max, axis) - hi);
    }
  }
  return offset;
}

// 0 means the low edges (left, bottom) meet, 1 the high edges. A view from 0 to 100 over content
// from -50 to 250 has a range of 200 and gives 50 / 200 = 0.25.
Vec2 ScrollView::normalizedPosition() const {
  Bounds v = ViewBounds();
  Bounds c = ContentBounds();
  Vec2 out{};
  for (int axis = 0; axis < 2; ++axis) {
    float range = (Axis(c.max, axis) - Axis(c.min, axis)) - (Axis(v.max, axis) - Axis(v.min, axis));
    float value = range > 0 ? (Axis(v.min, axis) - Axis(c.min, axis)) / range
                            : (Axis(v.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f);
    SetAxis(out, axis, value);
  }
  return out;
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
  RectTransform* c = content.get();
  if (!c) return;
  Bounds v = ViewBounds();
  Bounds b = ContentBounds();
  Vec2 position = c->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    float range = (Axis(b.max, axis) - Axis(b.min, axis)) - (Axis(v.max, axis) - Axis(v.min, axis));
    if (range <= 0) continue;
    // The inverse of normalizedPosition: 0.25 of a range of 200 puts the content's low edge 50
    // below the view's. The anchored position then shifts by the distance that edge has to travel.
    float wantedMin = Axis(v.min, axis) - Axis(value, axis) * range;
    SetAxis(position, axis, Axis(position, axis) + wantedMin - Axis(b.min, axis));
  }
  // A position set by code is where the view should rest: an old glide would carry it away.
  velocity_ = {};
  MoveContentTo(position);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollView::MoveContentTo(Vec2 anchored) {
  if (RectTransform* c = content.get()) c->SetAnchoredPosition(anchored);
}

// Local units rather than pixels, so that the content keeps up with the pointer at any canvas
// scale.
Vec2 ScrollView::PointerInView(Vec2 pixels) const {
  RectTransform* view = viewRect();
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!view || !canvas) return pixels;
  return view->InverseTransformPoint(canvas->ScreenToWorld(pixels)).xy();
}

void ScrollView::BeginDrag(Vec2 pixels) {
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = {};
  // Drag works from these two start values instead of adding up small moves, so no error builds up
  // and the content meets the pointer again after being held at an end.
  pointerStart_ = PointerInView(pixels);
  contentStart_ = c->anchoredPosition();
  onBeginDrag.Invoke();
}

void ScrollView::Drag(Vec2 pixels) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  Vec2 delta = PointerInView(pixels) - pointerStart_;
  Vec2 position = c->anchoredPosition();
  if (horizontal) position.x = contentStart_.x + delta.x;
  if (vertical) position.y = contentStart_.y + delta.y;
  // The bounds are measured where the content is now, so the delta is taken from there and not
  // from the start of the drag.
  Vec2 offset = OffsetToFit(position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Bounds v = ViewBounds();
    // The offset has already brought the content back to its end; subtracting the damped pull lets
    // it show part of the way past.
    if (offset.x != 0) position.x -= RubberBand(offset.x, v.max.x - v.min.x);
    if (offset.y != 0) position.y -= RubberBand(offset.y, v.max.y - v.min.y);
  }
  MoveContentTo(position);
}

// The velocity is kept on purpose: it is what Step glides on with.
void ScrollView::EndDrag() {
  dragging_ = false;
}

void ScrollView::Scroll(Vec2 notches) {
  RectTransform* c = content.get();
  if (!c || dragging_ || !isActiveAndEnabled()) return;
  // Up the page shows what lies above: the content goes down (and right shows the right).
  Vec2 position = c->anchoredPosition();
  if (horizontal) position.x -= notches.x * scrollSensitivity;
  if (vertical) position.y -= notches.y * scrollSensitivity;
  if (movementType != MovementType::Unrestricted) {
    position += OffsetToFit(position - c->anchoredPosition());
  }
  velocity_ = {};
  MoveContentTo(position);
}

// First moves a released content, then measures the speed of a dragged one, and last compares with
// the previous step. That comparison also catches moves made by Drag, Scroll or code since then.
void ScrollView::Step(float dt) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 position = c->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vec2 offset = OffsetToFit({});
    if (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0) {
      for (int axis = 0; axis < 2; ++axis) {
        float v = Axis(velocity_, axis);
        float p = Axis(position, axis);
        // Only an axis that is past its end springs back; the other may still glide in the same
        // step.
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
          p = SpringTowards(p, p + Axis(offset, axis), v, elasticity, dt);
          if (std::fabs(v) < kRestSpeed) v = 0;
        } else if (inertia) {
          // The rate is the share of speed left after one second, whatever the frame length: at
          // 0.25, a speed of 1000 is 500 after half a second.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < kRestSpeed) v = 0;
          p += v * dt;
        } else {
          v = 0;
        }
        SetAxis(velocity_, axis, v);
        SetAxis(position, axis, p);
      }
      if (movementType == MovementType::Clamped) {
        // Stops a glide at the end instead of letting it run past.
        position += OffsetToFit(position - c->anchoredPosition());
      }
      MoveContentTo(position);
    }
  }
  if (dragging_ && inertia && dt > 0 && hasPrevious_) {
    Vec2 now = (position - previousPosition_) / dt;
    // Blends towards the newest speed so that one uneven frame does not decide the glide: a frame
    // of 0.02 s counts for a fifth, one of 0.1 s or more replaces the old value.
    velocity_ = Lerp(velocity_, now, std::min(1.0f, dt * 10));
  }
  // The first step has nothing to compare with and only records the position, so it reports no
  // change.
  bool moved = hasPrevious_ && !(position == previousPosition_);
  previousPosition_ = position;
  hasPrevious_ = true;
  if (moved) onValueChanged.Invoke();
}

void ScrollView::LateUpdate() {
  Step(scene().clock().unscaledDeltaTime);
}

// A drag cut off here may get no EndDrag; a dragging_ left set would keep Step from settling the
// content and make Scroll ignore the wheel.
void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

}  // namespace eng
