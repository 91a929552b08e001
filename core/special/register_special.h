#pragma once

#include "engine/prefab/component_registry.h"

/// Registers SpecialGameController for content.
void RegisterSpecialComponents(eng::ComponentRegistry& registry);
