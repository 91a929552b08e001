#pragma once
// SpriteRenderer: draws a sprite at its object's transform (position, z rotation, scale).

#include "engine/prefab/asset.h"
#include "engine/render/enum_field_codec.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
 public:
  Asset<Sprite> sprite;          ///< null draws nothing
  Color color = Color::White();  ///< tint, alpha included
  bool flipX = false;            ///< mirrored left to right about the pivot
  bool flipY = false;            ///< mirrored top to bottom about the pivot
  SpriteMaterial material = SpriteMaterial::Normal;
  Color outlineColor = Color::White();  ///< rim colour of the Outline material
  float outlineWidth = 4;               ///< rim thickness, sprite pixels

  static void Reflect(auto& f) {
    Renderer::Reflect(f);
    f.Add("sprite", &SpriteRenderer::sprite);
    f.Add("color", &SpriteRenderer::color);
    f.Add("flipX", &SpriteRenderer::flipX);
    f.Add("flipY", &SpriteRenderer::flipY);
    f.Add("material", &SpriteRenderer::material);
    f.Add("outlineColor", &SpriteRenderer::outlineColor);
    f.Add("outlineWidth", &SpriteRenderer::outlineWidth);
  }

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = {s ? s->name : std::string(), s}; }
  void Draw(DrawContext& context) override;
  /// The four corners in world units (bottom-left, bottom-right, top-right, top-left).
  void WorldCorners(Vec3 (&corners)[4]) const;
};

}  // namespace eng
