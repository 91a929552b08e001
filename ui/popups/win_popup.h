#pragma once
// WinPopup: the popup after a won (or skipped) level.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class WinPopup : public eng::Component {
 public:
  /// Shows the popup.
  void OnOpen();

  static void Reflect(eng::Fields<WinPopup>&) {}
};
