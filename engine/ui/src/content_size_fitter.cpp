/*
 * Resizes an element to the size its GridLayoutGroup asks for, on the axes set to PreferredSize.
 * It changes only the rectangle; placing the cells stays with the grid, which the layout pass runs
 * afterwards.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/prefab/enum_codec.h"

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
  static constexpr std::pair<const char*, ContentSizeFitter::FitMode> kNames[] = {
      {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
      {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
};
template <>
struct FieldCodec<ContentSizeFitter::FitMode> : EnumByName<ContentSizeFitter::FitMode> {};

void ContentSizeFitter::Reflect(Fields<ContentSizeFitter>& f) {
  f.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
  f.Add("verticalFit", &ContentSizeFitter::verticalFit);
}

// Does nothing without both a RectTransform and a grid. One measurement, taken before either axis
// changes, serves both.
void ContentSizeFitter::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  GridLayoutGroup* grid = GetComponent<GridLayoutGroup>();
  if (!rt || !grid) return;
  Vec2 size = grid->PreferredSize();
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, size.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, size.y);
}

}  // namespace eng
