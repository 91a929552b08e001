#pragma once

#include "engine/prefab/component_registry.h"

/// Registers BaseButton, ScaleScreen, ScaleLevelPlay and SpineAnimUtil for content.
void RegisterWidgetComponents(eng::ComponentRegistry& registry);
