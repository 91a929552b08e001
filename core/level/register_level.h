#pragma once

#include "engine/prefab/component_registry.h"

/// Registers GameController, LevelContent and Level for content.
void RegisterLevelComponents(eng::ComponentRegistry& registry);
