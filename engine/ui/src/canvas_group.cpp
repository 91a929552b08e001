/*
 * Walks from an object up to its root and reports whether every enabled group on the way is
 * interactable; with no group the answer is true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace eng {

namespace {
template <class Fn>
void ForEachGroupUp(const GameObject& o, Fn fn) {
  for (const GameObject* at = &o; at; at = at->parent()) {
    for (CanvasGroup* g : at->GetComponents<CanvasGroup>()) {
      if (g->enabled()) fn(*g);
    }
  }
}
}  // namespace

bool CanvasGroup::InteractableAt(const GameObject& o) {
  bool yes = true;
  ForEachGroupUp(o, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
  return yes;
}

}  // namespace eng
