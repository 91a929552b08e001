#include "ui/list_level/scroll_rect_extension.h"

#include <algorithm>

namespace {

// The view's new normalised position along one axis: from where it is, minus the centring
// distance as a fraction of the scroll range, kept inside the ends when movement is limited.
float Centred(float current, float distance, float range, bool limited) {
  float wanted = current - distance / range;
  return limited ? std::clamp(wanted, 0.0f, 1.0f) : wanted;
}

}  // namespace

void ScrollRectExtension::CenterOnItem(eng::ScrollView& mScrollRect, eng::RectTransform& target) {
  auto* view = dynamic_cast<eng::RectTransform*>(mScrollRect.transform());
  eng::RectTransform* viewport = mScrollRect.viewRect();
  eng::RectTransform* content = mScrollRect.content.get();
  if (!view || !viewport || !content) return;

  const eng::Vec3 itemPoint = view->InverseTransformPoint(GetWidgetWorldPoint(target));
  const eng::Vec3 viewPoint = view->InverseTransformPoint(GetWidgetWorldPoint(*viewport));
  const eng::Vec3 difference = viewPoint - itemPoint;

  const eng::Rect contentRect = content->rect();
  const eng::Rect viewRect = view->rect();
  const float rangeX = contentRect.width - viewRect.width;
  const float rangeY = contentRect.height - viewRect.height;
  const bool limited = mScrollRect.movementType != eng::ScrollView::MovementType::Unrestricted;

  eng::Vec2 position = mScrollRect.normalizedPosition();
  // An axis that does not scroll, or has nothing to scroll, stays where it is.
  if (mScrollRect.horizontal && rangeX > 0) {
    position.x = Centred(position.x, difference.x, rangeX, limited);
  }
  if (mScrollRect.vertical && rangeY > 0) {
    position.y = Centred(position.y, difference.y, rangeY, limited);
  }
  mScrollRect.SetNormalizedPosition(position);
}

eng::Vec3 ScrollRectExtension::GetWidgetWorldPoint(eng::RectTransform& target) {
  target.SyncLocalPosition();
  const eng::Vec2 pivot = target.pivot();
  const eng::Rect rect = target.rect();
  const eng::Vec3 local = target.localPosition();
  const eng::Vec3 centre{local.x + (0.5f - pivot.x) * rect.width,
                         local.y + (0.5f - pivot.y) * rect.height, local.z};
  eng::Transform* parent = target.parent();
  return parent ? parent->TransformPoint(centre) : centre;
}

eng::Vec3 ScrollRectExtension::GetWorldPointInWidget(eng::RectTransform& target,
                                                     eng::Vec3 worldPoint) {
  return target.InverseTransformPoint(worldPoint);
}
