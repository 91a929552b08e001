/*
 * Draws its mesh in world space, tinted by color and optionally textured.
 */
#include "engine/render/mesh_renderer.h"

namespace eng {

void MeshRenderer::Draw(DrawContext& context) {
  const Texture* tex = texture ? texture->texture.get() : nullptr;
  context.DrawMesh(mesh, tex, color, Space::World);
}

}  // namespace eng
