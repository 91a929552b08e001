#pragma once
// LosePopup: the popup after the hand touched a trap.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class LosePopup : public eng::Component {
 public:
  /// Shows the popup.
  void OnOpen();

  static void Reflect(eng::Fields<LosePopup>&) {}
};
