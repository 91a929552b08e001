#pragma once
// Names the render components for content: Camera, SpriteRenderer, LineRenderer,
// MeshRenderer, ParticleSystem, SortingLayerSettings.

namespace eng {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
