#pragma once
// Names the grab target's reactions for content.

#include "engine/prefab/component_registry.h"

void RegisterTargetComponents(eng::ComponentRegistry& registry);
