#pragma once
// Names the drag hand for content.

#include "engine/prefab/component_registry.h"

void RegisterDragHandComponents(eng::ComponentRegistry& registry);
