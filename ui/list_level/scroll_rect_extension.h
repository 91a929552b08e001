#pragma once
// ScrollRectExtension: centres a scroll view on one of its items, through the scroll view's
// normalised position, so that movement limits and the content's own size are respected.

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

class ScrollRectExtension {
 public:
  /// Scrolls mScrollRect so that target's centre comes as near the viewport's centre as the
  /// scroll range allows (clamped to the ends when the movement is elastic or clamped). An
  /// axis that does not scroll, or whose content fits in the view, keeps its position.
  static void CenterOnItem(eng::ScrollView& mScrollRect, eng::RectTransform& target);
  /// The world position of target's centre, whatever its pivot.
  static eng::Vec3 GetWidgetWorldPoint(eng::RectTransform& target);
  /// worldPoint in target's local space.
  static eng::Vec3 GetWorldPointInWidget(eng::RectTransform& target, eng::Vec3 worldPoint);
};
