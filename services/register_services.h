#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of services/ (the outside services behind the bridge) under the
/// name content uses for it. The executables call it once at start-up; tests call it on their own
/// registry.
void RegisterServices(eng::ComponentRegistry& registry);
