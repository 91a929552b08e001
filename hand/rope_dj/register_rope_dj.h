#pragma once
// Names the joint rope for content.

#include "engine/prefab/component_registry.h"

void RegisterRopeDJComponents(eng::ComponentRegistry& registry);
