#pragma once
// GridLayoutGroup: places the active children of its object in a grid of equal cells, row by
// row from the top-left corner of its rectangle. Each child's anchors go to the top-left and
// its size to the cell size. The layout is applied by LayoutRebuilder (every frame by the
// interface system, or at once through ForceRebuildLayoutImmediate).

#include "engine/prefab/component_registry.h"
#include "engine/ui/rect_offset.h"

namespace eng {

class RectTransform;

class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;                            ///< margins inside the rectangle
  Vec2 cellSize{100, 100};                       ///< canvas units
  Vec2 spacing{0, 0};                            ///< gap between cells, canvas units
  Constraint constraint = Constraint::Flexible;  ///< what fixes the number of columns
  int constraintCount = 2;                       ///< columns or rows, by constraint

  /// Columns and rows for the current children and width.
  void GridSize(int& columns, int& rows) const;
  /// The size the grid needs for its children (what a ContentSizeFitter applies).
  Vec2 PreferredSize() const;
  /// Places the children now.
  void SetLayout();

  static void Reflect(Fields<GridLayoutGroup>& f);

 private:
  std::vector<RectTransform*> LaidOutChildren() const;
};

}  // namespace eng
