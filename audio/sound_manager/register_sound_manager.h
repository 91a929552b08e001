#pragma once

#include "engine/prefab/component_registry.h"

/// Registers SoundManager and LevelSound for content.
void RegisterSoundManagerComponents(eng::ComponentRegistry& registry);
