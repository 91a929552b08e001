#include "rectangle_blit.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "span_shaders.h"

namespace eng::raster {
namespace {

// Texel of each of count pixels along one axis: the region of size texels stretched over
// count pixels, sampled at pixel centres in 16.16 steps (rounded down, so that a centre that
// falls exactly on a texel boundary takes the texel before it).
int64_t StepOf(int texels, int count) {
  return (static_cast<int64_t>(texels) << kSpanFractionBits) / count;
}

int Clamped(int i, int size) {
  return i < 0 ? 0 : i >= size ? size - 1 : i;
}

}  // namespace

int TexelAlong(int texels, int count, int j) {
  const int64_t step = StepOf(texels, count);
  return static_cast<int>((step / 2 + step * j) >> kSpanFractionBits);
}

void SampleRegion(const TexelSource& texture, PixelRect region, int width, int height,
                  std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(width) * height * 4);
  const int texelsWide = region.x1 - region.x0;
  const int texelsHigh = region.y1 - region.y0;
  std::vector<int> columns(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) {
    columns[i] = 4 * Clamped(region.x0 + TexelAlong(texelsWide, width, i), texture.width);
  }
  uint8_t* to = out.data();
  for (int y = 0; y < height; ++y) {
    const int row = Clamped(region.y0 + TexelAlong(texelsHigh, height, y), texture.height);
    const uint8_t* texels = texture.rgba + static_cast<size_t>(row) * texture.width * 4;
    for (int i = 0; i < width; ++i, to += 4) std::memcpy(to, texels + columns[i], 4);
  }
}

void BlitRectangle(const PixelTarget& target, PixelRect clip, const TexelSource& texture,
                   const RectangleBlit& blit, std::vector<int>& offsets) {
  const PixelRect& dst = blit.pixels;
  const int width = dst.x1 - dst.x0;
  const int height = dst.y1 - dst.y0;
  const int texelsWide = blit.texels.x1 - blit.texels.x0;
  const int texelsHigh = blit.texels.y1 - blit.texels.y0;
  if (width <= 0 || height <= 0 || texelsWide <= 0 || texelsHigh <= 0 || blit.tint.a == 0) return;
  const PixelRect area = Intersect(Intersect(clip, dst), {0, 0, target.width, target.height});
  if (area.empty()) return;

  // The texel column of a pixel column, counted in the picture as drawn unmirrored.
  auto texelColumn = [&](int x) {
    int j = blit.mirrorX ? width - 1 - (x - dst.x0) : x - dst.x0;
    return blit.texels.x0 + TexelAlong(texelsWide, width, j);
  };
  auto texelRow = [&](int y) {
    int j = blit.mirrorY ? height - 1 - (y - dst.y0) : y - dst.y0;
    return blit.texels.y0 + TexelAlong(texelsHigh, height, j);
  };

  const int count = area.x1 - area.x0;
  // A single texel stretched over the whole rectangle (a plain rectangle of colour, a fade):
  // one colour for every pixel, blended row by row.
  if (texelsWide == 1 && texelsHigh == 1) {
    const int column = Clamped(texelColumn(area.x0), texture.width);
    const int row = Clamped(texelRow(area.y0), texture.height);
    const uint8_t* texel = texture.rgba + (static_cast<size_t>(row) * texture.width + column) * 4;
    const Rgba8& t = blit.tint;
    const bool plain = t == Rgba8{};
    const uint32_t alpha = plain ? texel[3] : Div255(texel[3] * t.a);
    if (alpha == 0) return;
    const uint32_t r = plain ? texel[0] : Div255(texel[0] * t.r);
    const uint32_t g = plain ? texel[1] : Div255(texel[1] * t.g);
    const uint32_t b = plain ? texel[2] : Div255(texel[2] * t.b);
    for (int y = area.y0; y < area.y1; ++y) {
      BlendOverRow(target.Row(y) + 4 * area.x0, count, r, g, b, alpha);
    }
    return;
  }
  const bool plain = blit.tint == Rgba8{};
  // An opaque picture drawn one texel a pixel, neither mirrored left to right nor tinted (a
  // kept scaled copy of a background): every row is a plain copy.
  const int firstColumn = texelColumn(area.x0);
  if (plain && texture.opaque && texelsWide == width && texelsHigh == height && !blit.mirrorX &&
      firstColumn >= 0 && firstColumn + count <= texture.width) {
    const size_t rowBytes = static_cast<size_t>(count) * 4;
    for (int y = area.y0; y < area.y1; ++y) {
      const int row = Clamped(texelRow(y), texture.height);
      std::memcpy(target.Row(y) + 4 * area.x0,
                  texture.rgba + (static_cast<size_t>(row) * texture.width + firstColumn) * 4,
                  rowBytes);
    }
    return;
  }
  // Byte offsets of the texel of every column, shared by every row.
  offsets.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    offsets[i] = 4 * Clamped(texelColumn(area.x0 + i), texture.width);
  }
  const Rgba8 t = blit.tint;
  for (int y = area.y0; y < area.y1; ++y) {
    const int row = Clamped(texelRow(y), texture.height);
    const uint8_t* texels = texture.rgba + static_cast<size_t>(row) * texture.width * 4;
    uint8_t* out = target.Row(y) + 4 * area.x0;
    if (plain) {
      for (int i = 0; i < count; ++i) BlendTexel(out + 4 * i, texels + offsets[i]);
    } else {
      for (int i = 0; i < count; ++i)
        BlendTinted(out + 4 * i, texels + offsets[i], t.r, t.g, t.b, t.a);
    }
  }
}

}  // namespace eng::raster
