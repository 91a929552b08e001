#pragma once
// Names the hint path and the tutorial pointer for content.

#include "engine/prefab/component_registry.h"

void RegisterHintComponents(eng::ComponentRegistry& registry);
