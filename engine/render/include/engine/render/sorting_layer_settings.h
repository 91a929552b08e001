#pragma once
// SortingLayerSettings: the scene's list of sorting layers, as content declares it. It sets
// SortingLayers when it wakes, so it goes on one of the first objects of a scene.

#include <string>
#include <vector>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class SortingLayerSettings : public Component {
 public:
  /// The layers from back to front; "Default" is put at the front when the list lacks it.
  std::vector<std::string> layers;

  static void Reflect(Fields<SortingLayerSettings>& f) {
    f.Add("layers", &SortingLayerSettings::layers);
  }

 protected:
  void Awake() override;
};

}  // namespace eng
