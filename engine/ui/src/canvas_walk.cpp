/*
 * Visits a canvas's graphics depth first, passing down the clip, alpha and raycast state gathered
 * on the way. WalkCanvas collects the groups above the canvas, then Walk goes down from the
 * canvas's own object.
 */
#include "canvas_walk.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// state comes by value, so what an object adds reaches its own graphics and its descendants but
// not its siblings.
void Walk(const GameObject& o, const Canvas& canvas, GraphicVisit state,
          const std::function<void(const GraphicVisit&)>& visit) {
  if (!o.activeInHierarchy()) return;
  // The comparison lets the walked canvas itself through; without it the walk could end at its own
  // object.
  if (Canvas* nested = o.GetComponent<Canvas>();
      nested && nested != &canvas && nested->sortsOnItsOwn()) {
    return;
  }
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    state.groupAlpha *= g->alpha();
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  if (RectMask2D* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    if (auto* rt = dynamic_cast<RectTransform*>(o.transform())) {
      Rect r = rt->screenRect();
      // Nested masks narrow each other: only the area common to them stays visible.
      state.clip = state.clipped ? Intersect(state.clip, r) : r;
      state.clipped = true;
    }
  }
  for (Graphic* g : o.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    GraphicVisit at = state;
    at.graphic = g;
    visit(at);
  }
  for (auto& child : o.children()) Walk(*child, canvas, state, visit);
}

}  // namespace

void WalkCanvas(const Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit) {
  GraphicVisit start;
  // Groups above the canvas object count too (a canvas inside a faded panel).
  for (const GameObject* up = canvas.gameObject()->parent(); up; up = up->parent()) {
    for (CanvasGroup* g : up->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      start.groupAlpha *= g->alpha();
      start.blocksRaycasts = start.blocksRaycasts && g->blocksRaycasts;
    }
  }
  Walk(*canvas.gameObject(), canvas, start, visit);
}

}  // namespace eng
