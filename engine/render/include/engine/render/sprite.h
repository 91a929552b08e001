#pragma once
// Sprite: a region of a texture with a pivot and a scale from pixels to world units. Content
// names sprites by resource path ("art/hand_open"), loaded through AssetLoaders into
// Asset<Sprite> fields; see sprite_loader.h of the desktop backend for where the images are.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

struct Sprite {
  std::shared_ptr<Texture> texture;  ///< the pixels; null draws nothing
  Rect rect;                         ///< region of the texture in pixels, from its top-left corner
  Vec2 pivot{0.5f, 0.5f};     ///< the point placed at the object's position, 0..1 of rect from
                              ///< the bottom left
  float pixelsPerUnit = 100;  ///< texture pixels per world unit
  std::string name;           ///< resource path it was loaded from, for messages

  /// The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                        Vec2 pivot = {0.5f, 0.5f});
  /// World units at scale 1.
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace eng
