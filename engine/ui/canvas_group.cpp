/*
 * Works out what canvas groups impose on an object by walking from it up to the root, multiplying
 * alphas and combining flags with a logical and.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace eng {

namespace {
template <class Fn>
void ForEachGroupUp(const GameObject& o, Fn fn) {
  for (const GameObject* at = &o; at; at = at->parent()) {
    for (CanvasGroup* g : at->GetComponents<CanvasGroup>()) {
      // A disabled group is passed over, but the walk continues to its parents.
      if (g->enabled()) fn(*g);
    }
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& o) {
  float a = 1;
  ForEachGroupUp(o, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& o) {
  bool yes = true;
  ForEachGroupUp(o, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
  return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& o) {
  bool yes = true;
  ForEachGroupUp(o, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
  return yes;
}

}  // namespace eng
