#pragma once

#include "engine/prefab/component_registry.h"

/// Registers UIController and the screens it reaches (GamePlay, WinPopup, LosePopup,
/// LevelProgress, ProgressItem, ImageCapturing) for content.
void RegisterUiControllerComponents(eng::ComponentRegistry& registry);
