#pragma once
// Filling one triangle: pixels whose centres lie inside, found with edge functions on vertices
// snapped to 1/256 of a pixel. A centre exactly on an edge belongs to the triangle only when
// that edge is a left or a top one, so triangles that share an edge cover every pixel along it
// exactly once: no gaps, and no seam blended twice.

#include "engine/render/software/raster_types.h"

namespace eng::raster {

/// Draws the triangle abc (either winding) into target within clip, with texture (null: the
/// vertex colours alone), nearest texels multiplied by the vertex colours, blended over.
void FillTriangle(const PixelTarget& target, PixelRect clip, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, const TexelSource* texture);

}  // namespace eng::raster
