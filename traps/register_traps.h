#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of traps/ (the generic trap, the moving hazards, the arm
/// watcher, the lamps and smoke and the gadgets of single levels) under the name content uses
/// for it. The executables call it once at start-up; tests call it on their own registry.
void RegisterTraps(eng::ComponentRegistry& registry);
