#pragma once
// Names the physics components for content.

#include "engine/prefab/component_registry.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
