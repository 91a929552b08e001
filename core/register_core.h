#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of core/ (the level flow: the game controller, levels and their
/// content, the special levels) under the name content uses for it. The executables call it once at
/// start-up; tests call it on their own registry.
void RegisterCore(eng::ComponentRegistry& registry);
