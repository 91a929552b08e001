/*
 * Draws a sprite as a textured quad placed by its pivot, size, flips and transform. With the
 * outline material, tinted copies of the silhouette go down first, and the sprite then covers
 * their middle so that only a rim shows.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/scene/transform.h"

namespace eng {

void SpriteRenderer::WorldCorners(Vec3 (&corners)[4]) const {
  const Sprite* s = sprite.get();
  Vec2 size = s ? s->size() : Vec2{};
  Vec2 pivot = s ? s->pivot : Vec2{0.5f, 0.5f};
  // The pivot is a fraction of the size and lands on the local origin: width 2 with pivot.x 0.25
  // spans -0.5 to 1.5.
  float left = -pivot.x * size.x;
  float right = (1 - pivot.x) * size.x;
  float bottom = -pivot.y * size.y;
  float top = (1 - pivot.y) * size.y;
  // Flipping mirrors the quad about the pivot and keeps each corner's part of the image.
  if (flipX) {
    left = -left;
    right = -right;
  }
  if (flipY) {
    bottom = -bottom;
    top = -top;
  }
  const Vec3 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int i = 0; i < 4; ++i) corners[i] = transform()->TransformPoint(local[i]);
}

void SpriteRenderer::Draw(DrawContext& context) {
  const Sprite* s = sprite.get();
  if (!s || !s->texture || color.a <= 0) return;
  Vec3 corners[4];
  WorldCorners(corners);
  if (material == SpriteMaterial::Outline && outlineWidth > 0) {
    // The rim: the silhouette drawn around the sprite in eight directions.
    auto silhouette = s->texture->Silhouette();
    // The edge vector spans rect.width texels, so this is outlineWidth texels in world units: 4 of
    // 64 texels on an edge 2 units long gives 0.125.
    Vec3 right = (corners[1] - corners[0]) * (outlineWidth / s->rect.width);
    Vec3 up = (corners[3] - corners[0]) * (outlineWidth / s->rect.height);
    if (flipX) right = -right;
    if (flipY) up = -up;
    Color rim = outlineColor;
    // The rim fades together with the sprite.
    rim.a *= color.a;
    static const int kDirections[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                          {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (auto& d : kDirections) {
      Vec3 offset = right * static_cast<float>(d[0]) + up * static_cast<float>(d[1]);
      const Vec3 moved[4] = {corners[0] + offset, corners[1] + offset, corners[2] + offset,
                             corners[3] + offset};
      context.DrawTexture(*silhouette, s->rect, moved, rim, Space::World);
    }
  }
  context.DrawTexture(*s->texture, s->rect, corners, color, Space::World);
}

}  // namespace eng
