#pragma once
// Recognising, among a draw's triangles, the pairs that make an upright rectangle of texture
// with one colour (a sprite that is not turned), so that it can be drawn as one RectangleBlit.

#include "engine/render/software/raster_types.h"
#include "rectangle_blit.h"

namespace eng::raster {

/// True when the triangles (a, b, c) and (a, c, d) make an upright rectangle whose texels are an
/// upright region of the texture and whose corners share one colour; out says how to blit it.
bool AsRectangleBlit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const RasterVertex& d, RectangleBlit& out);

}  // namespace eng::raster
