#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of ui/ (the screens, the popups and their widgets) under the name
/// content uses for it. The executables call it once at start-up; tests call it on their
/// own registry.
void RegisterUi(eng::ComponentRegistry& registry);
