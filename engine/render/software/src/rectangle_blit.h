#pragma once
// Upright rectangles of texture, the commonest draw there is (sprites, interface images, text
// glyphs): a region of texels stretched over whole pixels at the nearest texel, row by row,
// without the setup of two triangles. A mirrored rectangle is the exact mirror image of the
// plain one, pixel for pixel.

#include <cstdint>
#include <vector>

#include "engine/render/software/raster_types.h"

namespace eng::raster {

struct RectangleBlit {
  PixelRect pixels;      ///< where it lands, whole pixels
  PixelRect texels;      ///< the region of the texture, whole texels
  bool mirrorX = false;  ///< texels run right to left
  bool mirrorY = false;  ///< texels run bottom to top
  Rgba8 tint;            ///< multiplied into every texel
};

/// The texel, counted from the region's first, that pixel j of count pixels takes when a region
/// of texels is stretched over them (unmirrored).
int TexelAlong(int texels, int count, int j);

/// The texels BlitRectangle takes for a width by height rectangle of region (unmirrored, untinted,
/// clamped to the texture as it clamps them), width * height RGBA bytes into out: drawn one texel
/// a pixel, they give the same pixels as the region drawn at that size.
void SampleRegion(const TexelSource& texture, PixelRect region, int width, int height,
                  std::vector<uint8_t>& out);

/// Draws blit into target within clip, blended over; scratch is reused between calls.
void BlitRectangle(const PixelTarget& target, PixelRect clip, const TexelSource& texture,
                   const RectangleBlit& blit, std::vector<int>& scratch);

}  // namespace eng::raster
