/*
 * Enters the render components in a component registry, each under a string name.
 */
#include "engine/render/register_render_components.h"

#include "engine/prefab/component_registry.h"

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_layer_settings.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The string is a key separate from the C++ type: renaming a class leaves it unchanged, and
  // changing it breaks lookups by the old name.
  registry.Register<Camera>("Camera");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<SortingLayerSettings>("SortingLayerSettings");
}

}  // namespace eng
