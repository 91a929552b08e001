#pragma once

#include "engine/prefab/component_registry.h"

/// Registers ListLevel and ItemLevel for content.
void RegisterListLevelComponents(eng::ComponentRegistry& registry);
