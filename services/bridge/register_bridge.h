#pragma once

#include "engine/prefab/component_registry.h"

/// Registers Bridge for content.
void RegisterBridgeComponents(eng::ComponentRegistry& registry);
