/*
 * Makes shared textures from memory and counts changes to their pixels. FromPixels goes through
 * FromImage and that through SetPixels, so size, pixels and version change together. Silhouette
 * compares versions to tell whether its cached white copy is stale.
 */
#include "engine/render/texture.h"

#include <cstring>

namespace eng {

namespace {
// Texture's constructor is protected so that every texture is shared; this opens it to
// make_shared.
class ImageTexture : public Texture {
 public:
  ImageTexture(int w, int h, std::string n) : Texture(w, h, std::move(n)) {}
};
}  // namespace

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
  auto texture = std::make_shared<ImageTexture>(image.width, image.height, std::move(name));
  texture->SetPixels(std::move(image));
  return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba,
                                             std::string name) {
  Image image(width, height);
  // A null rgba leaves the image as constructed; otherwise it must hold at least as many bytes as
  // the image buffer.
  if (rgba && !image.rgba.empty()) std::memcpy(image.rgba.data(), rgba, image.rgba.size());
  return FromImage(std::move(image), std::move(name));
}

void Texture::SetPixels(Image image) {
  width_ = image.width;
  height_ = image.height;
  image_ = std::move(image);
  ++version_;
}

std::shared_ptr<Texture> Texture::Silhouette() const {
  if (silhouette_ && silhouetteVersion_ == version_) return silhouette_;
  Image white = image_;
  // Steps over whole RGBA pixels and leaves the alpha byte at i + 3 alone.
  for (size_t i = 0; i + 3 < white.rgba.size(); i += 4) {
    white.rgba[i] = white.rgba[i + 1] = white.rgba[i + 2] = 255;
  }
  silhouette_ = FromImage(std::move(white), name_ + " silhouette");
  silhouetteVersion_ = version_;
  return silhouette_;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, std::move(name)));
}

}  // namespace eng
