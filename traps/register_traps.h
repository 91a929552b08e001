#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of traps/ (the generic trap, the moving hazards and the level
/// gadgets) under the name content uses for it. The executables call it once at start-up; tests
/// call it on their own registry.
void RegisterTraps(eng::ComponentRegistry& registry);
