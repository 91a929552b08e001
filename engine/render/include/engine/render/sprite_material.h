#pragma once

namespace eng {

/// How a sprite renderer draws its sprite.
enum class SpriteMaterial {
  Normal,   ///< the sprite as it is
  Outline,  ///< the sprite with a solid rim of outlineColor around it
};

}  // namespace eng
