#pragma once
// A large picture drawn smaller than itself frame after frame (a level's background on a small
// screen) reads far more texels than it draws pixels, scattered over memory several times the
// screen's size. At its first draw, and once it has been drawn twice in a row at a new size, a
// copy sampled at that size is kept on the texture, and later draws copy from it one texel a pixel:
// the same texels land on the same pixels, for a read of the screen's size.
//
// One copy a texture, never larger than the texture itself, freed with it; a change of the
// texture's pixels, of its region or of the size drawn makes it stale, and it is not used again.

#include "engine/render/software/raster_types.h"
#include "engine/render/texture.h"
#include "rectangle_blit.h"

namespace eng::raster {

/// Texels of at least this many (a full-screen background's) are worth a kept copy.
constexpr int kScaledCopyMinTexels = 256 * 256;

/// When blit draws a large region of texture (whose texels are texels) smaller than itself
/// and a copy at that size is kept or worth making now, points source and blit at the copy
/// (texels one for one) and returns true; otherwise leaves both alone.
bool UseScaledCopy(const Texture& texture, TexelSource& source, RectangleBlit& blit);

}  // namespace eng::raster
