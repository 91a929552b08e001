#include "quad_shape.h"

#include <algorithm>
#include <cmath>

namespace eng::raster {
namespace {

// Corners computed through a transform land a rounding error away from each other.
constexpr float kSamePixel = 1e-3f;  // pixels
constexpr float kSameTexel = 1e-3f;  // texels

bool Near(float p, float q, float tolerance) {
  return std::fabs(p - q) <= tolerance;
}

}  // namespace

bool AsRectangleBlit(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const RasterVertex& d, RectangleBlit& out) {
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  // a and c are opposite corners; b and d the other two, each sharing x with one of them.
  const RasterVertex* sameX = nullptr;  // the corner beside a along y
  const RasterVertex* sameY = nullptr;  // the corner beside a along x
  if (Near(a.x, b.x, kSamePixel) && Near(a.y, d.y, kSamePixel)) {
    sameX = &b;
    sameY = &d;
  } else if (Near(a.y, b.y, kSamePixel) && Near(a.x, d.x, kSamePixel)) {
    sameX = &d;
    sameY = &b;
  } else {
    return false;
  }
  if (!Near(c.x, sameY->x, kSamePixel) || !Near(c.y, sameX->y, kSamePixel)) return false;
  // Texels follow the pixels' axes: u changes along x only, v along y only.
  if (!Near(a.u, sameX->u, kSameTexel) || !Near(c.u, sameY->u, kSameTexel) ||
      !Near(a.v, sameY->v, kSameTexel) || !Near(c.v, sameX->v, kSameTexel)) {
    return false;
  }
  const float left = std::min(a.x, c.x), right = std::max(a.x, c.x);
  const float top = std::min(a.y, c.y), bottom = std::max(a.y, c.y);
  const float uLeft = a.x < c.x ? a.u : c.u, uRight = a.x < c.x ? c.u : a.u;
  const float vTop = a.y < c.y ? a.v : c.v, vBottom = a.y < c.y ? c.v : a.v;
  if (!std::isfinite(left + right + top + bottom)) return false;
  // Whole pixels from the corner, and a whole-pixel size, so that a sprite keeps its size in
  // pixels wherever it stands.
  const int x0 = static_cast<int>(std::floor(left));
  const int y0 = static_cast<int>(std::floor(top));
  out.pixels = {x0, y0, x0 + static_cast<int>(std::lround(right - left)),
                y0 + static_cast<int>(std::lround(bottom - top))};
  out.mirrorX = uLeft > uRight;
  out.mirrorY = vTop > vBottom;
  out.texels = {static_cast<int>(std::lround(std::min(uLeft, uRight))),
                static_cast<int>(std::lround(std::min(vTop, vBottom))),
                static_cast<int>(std::lround(std::max(uLeft, uRight))),
                static_cast<int>(std::lround(std::max(vTop, vBottom)))};
  out.tint = a.color;
  return !out.pixels.empty() && !out.texels.empty();
}

}  // namespace eng::raster
