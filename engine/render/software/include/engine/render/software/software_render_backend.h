#pragma once
// SoftwareRenderBackend: RenderBackend drawn by our own rasterizer into RGBA images in memory,
// the screen and every render texture alike. It needs no window, no display and no library,
// so it serves headless runs, tests and any platform without a GPU the same way, and gives
// the same bytes for the same draws everywhere.
//
// Blending is straight alpha as SDL's blend mode does it; textures are sampled at the nearest
// texel, as SDL's software renderer does by default.

#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/software/raster_types.h"

namespace eng {

class SoftwareRenderBackend : public RenderBackend {
 public:
  /// A screen of width by height pixels, transparent black until cleared.
  SoftwareRenderBackend(int width, int height);

  /// Also lifts the clip: every target starts unclipped.
  void SetTarget(const RenderTexture* target) override;
  int targetWidth() const override;
  int targetHeight() const override;
  void Clear(Color color, const Rect* pixels = nullptr) override;
  void SetClip(const Rect* pixels) override;
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  bool ReadPixels(Rect pixels, Image& out) override;
  void Present() override {}

  /// The screen as drawn so far, rows from the top.
  const Image& screen() const { return screen_; }
  /// Draws made from a kept copy of a large picture at the size drawn (see scaled_copies.h).
  int scaledCopyDraws() const { return scaledCopyDraws_; }

 private:
  Image& TargetImage();
  raster::PixelTarget Target();
  raster::PixelRect TargetRect() const;

  Image screen_;
  const RenderTexture* target_ = nullptr;
  raster::PixelRect clip_;
  std::vector<raster::RasterVertex> scratch_;
  std::vector<int> offsets_;  // scratch of the rectangle blits
  int scaledCopyDraws_ = 0;
};

}  // namespace eng
