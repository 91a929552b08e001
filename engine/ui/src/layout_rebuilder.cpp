#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
// parent: the parent's rectangle, worked out once by the caller for all its children; null at
// the root of the pass.
void Rebuild(RectTransform& rt, const Rect* parent) {
  GameObject& o = *rt.gameObject();
  // One look through the components for both kinds: this runs for every element every frame.
  ContentSizeFitter* fitter = nullptr;
  GridLayoutGroup* grid = nullptr;
  for (auto& c : o.components()) {
    if (c.get() == &rt || c->destroyed()) continue;
    if (!fitter) fitter = dynamic_cast<ContentSizeFitter*>(c.get());
    if (!grid) grid = dynamic_cast<GridLayoutGroup*>(c.get());
  }
  // The fitter first: the grid places its cells from the fitted rectangle's top-left corner.
  if (fitter && fitter->enabled()) fitter->SetLayout();
  if (grid && grid->enabled()) grid->SetLayout();
  if (parent) {
    rt.SyncLocalPosition(*parent);
  } else {
    rt.SyncLocalPosition();
  }
  const Rect own = parent ? rt.RectIn(*parent) : rt.rect();
  for (auto& child : o.children()) {
    auto* c = dynamic_cast<RectTransform*>(child->transform());
    if (!c) continue;
    // Hidden branches are not laid out, but their positions still follow our rectangle.
    if (child->activeSelf()) {
      Rebuild(*c, &own);
    } else {
      c->SyncHierarchy(own);
    }
  }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  Rebuild(root, nullptr);
}

}  // namespace eng
