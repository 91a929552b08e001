#pragma once
// Names the rope components for content.

#include "engine/prefab/component_registry.h"

namespace eng {

void RegisterRopeComponents(ComponentRegistry& registry);

}  // namespace eng
