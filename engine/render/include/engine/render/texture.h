#pragma once
// Texture: pixels the renderer can draw from. Either made from an image in memory (loaded art,
// rendered text) or a render texture that a camera draws into. The backend uploads the pixels
// on first use and again whenever SetPixels bumps the version.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace eng {

class Texture {
 public:
  /// What a backend keeps per texture (its own handle); freed with the texture.
  class BackendData {
   public:
    virtual ~BackendData() = default;
  };

  virtual ~Texture() = default;

  /// A texture of these pixels (rows from the top, straight alpha).
  static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba,
                                             std::string name = {});
  /// A texture of width by height pixels that decode gives when they are first needed (the
  /// first draw, or anything else asking for image()), unless DecodeAhead's worker has made
  /// them by then. A draw that finds the worker still decoding decodes as well rather than
  /// wait, so what is drawn is always the decoded picture. decode may be called from two
  /// threads at once and must give an image of exactly that size.
  static std::shared_ptr<Texture> Deferred(int width, int height, std::function<Image()> decode,
                                           std::string name = {});

  int width() const { return width_; }    ///< pixels
  int height() const { return height_; }  ///< pixels
  const std::string& name() const { return name_; }
  /// The pixels in memory; empty for a render texture, whose pixels live in the backend.
  /// Decodes a deferred texture's pixels on the calling thread if nobody has yet.
  const Image& image() const;
  /// A deferred texture's pixels start decoding on a worker thread (later ones in the order
  /// asked), so that the first draw finds them ready. Where there are no threads (the page),
  /// they wait for the first draw. Nothing for other textures.
  void DecodeAhead() const;
  /// Replaces the pixels (and the size); the backend re-uploads before the next draw.
  void SetPixels(Image image);
  /// Grows by one on every change of the pixels in memory.
  uint64_t version() const { return version_; }
  virtual bool isRenderTarget() const { return false; }

  /// The same shape in plain white with this texture's alpha: drawn tinted, it gives a
  /// single-colour silhouette (outlines). Made once and cached.
  std::shared_ptr<Texture> Silhouette() const;

  /// Backend slot, only for the backend's own use.
  BackendData* backendData() const { return backendData_.get(); }
  void SetBackendData(std::unique_ptr<BackendData> data) const { backendData_ = std::move(data); }

 protected:
  Texture(int width, int height, std::string name)
      : width_(width), height_(height), name_(std::move(name)) {}

 private:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  struct Pending;
  Image image_;
  std::shared_ptr<Pending> pending_;
  uint64_t version_ = 1;
  mutable std::shared_ptr<Texture> silhouette_;
  mutable uint64_t silhouetteVersion_ = 0;
  mutable std::unique_ptr<BackendData> backendData_;
};

/// A texture that a camera renders into (camera.targetTexture), then read back with
/// RenderService::ReadPixels or drawn like any other texture.
class RenderTexture : public Texture {
 public:
  static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = {});
  bool isRenderTarget() const override { return true; }

 private:
  RenderTexture(int width, int height, std::string name)
      : Texture(width, height, std::move(name)) {}
};

}  // namespace eng
