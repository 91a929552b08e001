#pragma once
// Names the render components for content: Camera, SpriteRenderer, LineRenderer,
// MeshRenderer, ParticleSystem.

#include "engine/prefab/component_registry.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
