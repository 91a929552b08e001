#pragma once
// The plain data the software rasterizer works on: pixel rectangles, byte colours, vertices in
// target pixels and textures as rows of texels. Everything here counts rows from the top, as
// Image does; the backend turns the engine's bottom-left coordinates around once, up front.

#include <cstddef>
#include <cstdint>

namespace eng::raster {

/// A half-open rectangle of whole pixels, rows from the top.
struct PixelRect {
  int x0 = 0;  ///< first column, pixels
  int y0 = 0;  ///< first row, pixels from the top
  int x1 = 0;  ///< one past the last column, pixels
  int y1 = 0;  ///< one past the last row, pixels from the top

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const PixelRect&) const = default;
};

inline PixelRect Intersect(PixelRect a, PixelRect b) {
  return {a.x0 > b.x0 ? a.x0 : b.x0, a.y0 > b.y0 ? a.y0 : b.y0, a.x1 < b.x1 ? a.x1 : b.x1,
          a.y1 < b.y1 ? a.y1 : b.y1};
}

/// A colour in bytes, straight alpha.
struct Rgba8 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  bool operator==(const Rgba8&) const = default;
};

struct RasterVertex {
  float x = 0;  ///< pixels from the target's left edge
  float y = 0;  ///< pixels from the target's top edge
  float u = 0;  ///< texels from the texture's left edge
  float v = 0;  ///< texels from the texture's top edge
  Rgba8 color;  ///< multiplied into the texel
};

/// Texels to sample: width * height RGBA bytes, row 0 at the top.
struct TexelSource {
  const uint8_t* rgba = nullptr;
  int width = 0;        ///< texels
  int height = 0;       ///< texels
  bool opaque = false;  ///< every texel's alpha is 255, when whoever made it knows so
};

/// Pixels to draw into: width * height RGBA bytes, row 0 at the top.
struct PixelTarget {
  uint8_t* rgba = nullptr;
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels

  uint8_t* Row(int y) const { return rgba + static_cast<size_t>(y) * width * 4; }
};

}  // namespace eng::raster
