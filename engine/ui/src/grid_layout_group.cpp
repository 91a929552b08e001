/*
 * Places the active children in equal cells, filling each row from the left and the rows from the
 * top. GridSize settles the columns and rows from the constraint; PreferredSize turns them into a
 * total size, which ContentSizeFitter uses, and SetLayout into child positions. Both count the
 * same children, so the size and the placement agree.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/prefab/enum_codec.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace eng {

template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static constexpr std::pair<const char*, GridLayoutGroup::Constraint> kNames[] = {
      {"Flexible", GridLayoutGroup::Constraint::Flexible},
      {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
      {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
};
template <>
struct FieldCodec<GridLayoutGroup::Constraint> : EnumByName<GridLayoutGroup::Constraint> {};

void GridLayoutGroup::Reflect(Fields<GridLayoutGroup>& f) {
  f.Add("padding", &GridLayoutGroup::padding);
  f.Add("cellSize", &GridLayoutGroup::cellSize);
  f.Add("spacing", &GridLayoutGroup::spacing);
  f.Add("constraint", &GridLayoutGroup::constraint);
  f.Add("constraintCount", &GridLayoutGroup::constraintCount);
}

std::vector<RectTransform*> GridLayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& child : gameObject()->children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) out.push_back(rt);
  }
  return out;
}

void GridLayoutGroup::GridSize(int& columns, int& rows) const {
  int count = static_cast<int>(LaidOutChildren().size());
  // At least 1, since it is a divisor below.
  int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      break;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need 3 columns.
      columns = std::max(1, (count + fixed - 1) / fixed);
      break;
    case Constraint::Flexible: {
      auto* rt = dynamic_cast<RectTransform*>(transform());
      float width = rt ? rt->rect().width : 0;
      // One spacing is added because n cells have only n - 1 gaps. With cells of 100, spacing 10
      // and no padding, a width of 320 gives 330 / 110 = 3 columns. The 0.001 below keeps a
      // quotient a hair under 3 from dropping to 2.
      float inner = width - padding.left - padding.right + spacing.x;
      float step = cellSize.x + spacing.x;
      columns = step > 0 ? std::max(1, static_cast<int>(std::floor(inner / step + 0.001f))) : 1;
      break;
    }
  }
  rows = count == 0 ? 0 : (count + columns - 1) / columns;
  if (constraint == Constraint::FixedRowCount) rows = std::min(rows, fixed);
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int columns = 1;
  int rows = 0;
  GridSize(columns, rows);
  // Three cells of 100 with gaps of 10 span 320. Zero cells span 0; the formula alone would give
  // minus one gap.
  auto span = [](int n, float cell, float gap) { return n <= 0 ? 0 : n * cell + (n - 1) * gap; };
  return {padding.left + padding.right + span(columns, cellSize.x, spacing.x),
          padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
  int columns = 1;
  int rows = 0;
  GridSize(columns, rows);
  std::vector<RectTransform*> children = LaidOutChildren();
  auto* self = dynamic_cast<RectTransform*>(transform());
  const Rect own = self ? self->rect() : Rect{};
  const Vec2 corner{0, 1};
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    int column = static_cast<int>(i) % columns;
    int row = static_cast<int>(i) / columns;
    Vec2 pivot = child->pivot();
    // A grid already in place (every frame but the first) changes nothing here; each of these
    // setters would re-place the child's whole subtree.
    if (!(child->anchorMin() == corner) || !(child->anchorMax() == corner)) {
      child->SetAnchors(corner, corner);
    }
    if (!(child->sizeDelta() == cellSize)) child->SetSizeDelta(cellSize);
    // The anchor is the parent's top-left corner and y grows upward, hence the minus. The pivot
    // terms move from the cell's corner to the child's pivot. Child 4 of a three-column grid is in
    // column 1, row 1: with cells 100 by 50, spacing 10, no padding and a centered pivot it lands
    // at (160, -85).
    child->SetAnchoredPosition(
        {padding.left + column * (cellSize.x + spacing.x) + pivot.x * cellSize.x,
         -(padding.top + row * (cellSize.y + spacing.y) + (1 - pivot.y) * cellSize.y)},
        own);
  }
}

}  // namespace eng
