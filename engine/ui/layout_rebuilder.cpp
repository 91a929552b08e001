#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
void Rebuild(RectTransform& rt) {
  GameObject& o = *rt.gameObject();
  // The fitter first: the grid places its cells from the fitted rectangle's top-left corner.
  if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
    fitter->SetLayout();
  }
  if (auto* grid = o.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->SetLayout();
  rt.SyncLocalPosition();
  for (auto& child : o.children()) {
    auto* c = dynamic_cast<RectTransform*>(child->transform());
    if (!c) continue;
    // Hidden branches are not laid out, but their positions still follow our rectangle.
    if (child->activeSelf()) {
      Rebuild(*c);
    } else {
      c->SyncHierarchy();
    }
  }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  Rebuild(root);
}

}  // namespace eng
