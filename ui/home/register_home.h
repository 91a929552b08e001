#pragma once

#include "engine/prefab/component_registry.h"

/// Registers Home for content.
void RegisterHomeComponents(eng::ComponentRegistry& registry);
