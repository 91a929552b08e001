/*
 * On Awake, replaces the global sorting layer list with its own.
 */
#include "engine/render/sorting_layer_settings.h"

#include "engine/render/sorting_layers.h"

namespace eng {

void SortingLayerSettings::Awake() {
  SortingLayers::Set(layers);
}

}  // namespace eng
