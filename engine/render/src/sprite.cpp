/*
 * Builds a sprite that covers a whole texture and takes its name; without a texture, rect and name
 * keep their defaults.
 */
#include "engine/render/sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                       Vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) {
    sprite->rect = {0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    sprite->name = texture->name();
  }
  // The move comes last because it empties the texture pointer read above.
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  return sprite;
}

}  // namespace eng
