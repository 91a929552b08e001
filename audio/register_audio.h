#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of audio/ (the game's music and sound effects) under the name
/// content uses for it. The executables call it once at start-up; tests call it on their
/// own registry.
void RegisterAudio(eng::ComponentRegistry& registry);
