#pragma once
// The narrow interface every drawing backend implements (SDL2 accelerated or software today, a
// browser one later). Everything above it (cameras, sorting, sprites, meshes, particles, the
// interface canvas) is portable and talks to the backend only through these calls.
//
// Coordinates are pixels of the current target from its bottom-left corner.

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace eng {

struct Vertex {
  Vec2 position;  ///< pixels of the target from its bottom-left corner
  Color color;    ///< multiplied into the texture (straight alpha)
  Vec2 uv;        ///< texture coordinates, 0..1 from the texture's top-left corner
};

/// Whole pixels of a read-back rectangle, from the target's bottom-left corner.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// The whole-pixel box of a read-back rectangle; false when it is empty or leaves a target of
/// targetWidth by targetHeight pixels. Every backend's ReadPixels starts with it.
inline bool PixelBoxInTarget(Rect pixels, int targetWidth, int targetHeight, PixelBox& out) {
  out = {static_cast<int>(std::floor(pixels.x)), static_cast<int>(std::floor(pixels.y)),
         static_cast<int>(pixels.width), static_cast<int>(pixels.height)};
  return out.width > 0 && out.height > 0 && out.x >= 0 && out.y >= 0 &&
         out.x + out.width <= targetWidth && out.y + out.height <= targetHeight;
}

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Makes target (null: the screen) the target of the next draws.
  virtual void SetTarget(const RenderTexture* target) = 0;
  /// Size of the current target in pixels.
  virtual int targetWidth() const = 0;
  virtual int targetHeight() const = 0;
  /// Fills the pixel rectangle (within the clip) with colour, replacing what was there.
  virtual void Clear(Color color, const Rect* pixels = nullptr) = 0;
  /// Restricts the next draws to a rectangle of pixels; null lifts the restriction.
  virtual void SetClip(const Rect* pixels) = 0;
  /// Alpha-blended triangles, three indices each; a null texture draws plain colour.
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  /// Copies a rectangle of the current target's pixels (bottom-left origin) into out, whose
  /// rows run from the top as in every Image. False when the rectangle leaves the target.
  virtual bool ReadPixels(Rect pixels, Image& out) = 0;
  /// Shows the finished frame on the screen (a no-op without a window).
  virtual void Present() = 0;
};

}  // namespace eng
