#pragma once
// CanvasGroup: fades and gates a whole branch of the interface at once. Its alpha multiplies
// into everything drawn below it; a non-interactable group disables the buttons below it, and
// a group that does not block raycasts lets the pointer through to whatever lies beneath.

#include "engine/prefab/component_registry.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  /// 0 transparent .. 1 as drawn.
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable = true;    ///< buttons below can be pressed
  bool blocksRaycasts = true;  ///< graphics below catch the pointer

  /// False when an enabled group on this object or above it is not interactable.
  static bool InteractableAt(const GameObject& o);

  static void Reflect(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha_);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }

 private:
  float alpha_ = 1;
};

}  // namespace eng
