#pragma once
// MeshRenderer: draws a MeshData (the rope's band and the like) whose vertices are already in
// world units, optionally textured by a sprite's texture.

#include "engine/core/mesh_data.h"
#include "engine/prefab/asset.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class MeshRenderer : public Renderer {
 public:
  MeshData mesh;                 ///< world units; its colour multiplies the texture
  Asset<Sprite> texture;         ///< null: plain colour
  Color color = Color::White();  ///< extra tint, alpha included

  static void Reflect(auto& f) {
    Renderer::Reflect(f);
    f.Add("texture", &MeshRenderer::texture);
    f.Add("color", &MeshRenderer::color);
  }

  void Draw(DrawContext& context) override;
};

}  // namespace eng
