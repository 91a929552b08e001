#pragma once
// Loading art by resource path. "art/hand_open" is the PNG the build renders from
// content/art/hand_open.svg into <build>/content/art/hand_open.png; a PNG committed under
// content/ at the same path is found too (it wins, so a hand-made image can replace a
// rendered one). Textures are cached by path for the whole run.

#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

class SpriteLoader {
 public:
  /// Registers the Sprite and Texture loaders, and their placeholders, with AssetLoaders.
  static void Register();
  /// The folder where the build writes rendered content (<build>/content unless changed).
  static const std::string& BuiltContentRoot();
  static void SetBuiltContentRoot(std::string root);
  /// The image file of a resource path, or "" when neither folder has it.
  static std::string FileFor(const std::string& resourcePath);

  /// A cached texture by resource path; null with error set when it cannot be read.
  static std::shared_ptr<Texture> LoadTexture(const std::string& resourcePath, std::string& error);
  /// A sprite of the whole texture, pivot in the centre, 100 pixels per unit.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath, std::string& error);
  /// What a sprite field shows when its image is missing or broken: a magenta and grey
  /// checkerboard of 32 by 32 pixels, named after the path it stands for.
  static std::shared_ptr<Sprite> PlaceholderSprite(const std::string& resourcePath);
  /// Forgets the cache (tests).
  static void ClearCache();
};

/// Decodes an image file (PNG and the other formats of SDL2_image) into RGBA.
bool LoadImageFile(const std::string& file, Image& out, std::string& error);

}  // namespace eng
