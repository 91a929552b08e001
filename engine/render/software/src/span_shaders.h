#pragma once
// The inner loops: one row of pixels of a triangle, shaded and blended. A draw picks one of
// these once, so the per-pixel work has no calls and no mode switches; what varies across a
// span is stepped in 16.16 fixed point, so the same input gives the same bytes everywhere.

#include <cstdint>
#include <cstring>

#include "engine/render/software/raster_types.h"
#include "pixel_math.h"

namespace eng::raster {

constexpr int kSpanFractionBits = 16;

/// What is interpolated across a span: at its first pixel, and the change per pixel to the
/// right. 16.16 fixed point; u and v in texels, colour channels in bytes.
struct SpanAttributes {
  int64_t u = 0, v = 0, r = 0, g = 0, b = 0, a = 0;
  int64_t du = 0, dv = 0, dr = 0, dg = 0, db = 0, da = 0;
};

/// A 16.16 colour channel as the nearest byte.
inline uint32_t FixedToByte(int64_t f) {
  int64_t whole = (f + (int64_t{1} << (kSpanFractionBits - 1))) >> kSpanFractionBits;
  return static_cast<uint32_t>(whole < 0 ? 0 : whole > 255 ? 255 : whole);
}

/// The texel a 16.16 coordinate falls in, clamped to the texture's edge.
inline int ClampTexel(int64_t f, int size) {
  int64_t whole = f >> kSpanFractionBits;
  return static_cast<int>(whole < 0 ? 0 : whole >= size ? size - 1 : whole);
}

/// One colour over count pixels; an opaque one replaces them.
inline void SolidSpan(uint8_t* dst, int count, Rgba8 c) {
  if (c.a == 255) {
    uint8_t pixel[4] = {c.r, c.g, c.b, 255};
    for (int i = 0; i < count; ++i) std::memcpy(dst + 4 * i, pixel, 4);
    return;
  }
  BlendOverRow(dst, count, c.r, c.g, c.b, c.a);
}

/// Colour interpolated between the vertices (polylines, gradients).
inline void ColorSpan(uint8_t* dst, int count, SpanAttributes s) {
  for (int i = 0; i < count; ++i, dst += 4) {
    BlendOver(dst, FixedToByte(s.r), FixedToByte(s.g), FixedToByte(s.b), FixedToByte(s.a));
    s.r += s.dr;
    s.g += s.dg;
    s.b += s.db;
    s.a += s.da;
  }
}

/// Nearest texels multiplied by one tint. Upright sprites keep to one texel row, which is
/// looked up once.
inline void TextureSpan(uint8_t* dst, int count, const TexelSource& tex, SpanAttributes s,
                        Rgba8 tint) {
  const bool plain = tint == Rgba8{};
  if (s.dv == 0) {
    const uint8_t* row =
        tex.rgba + static_cast<size_t>(ClampTexel(s.v, tex.height)) * tex.width * 4;
    if (plain) {
      for (int i = 0; i < count; ++i, dst += 4, s.u += s.du) {
        BlendTexel(dst, row + 4 * ClampTexel(s.u, tex.width));
      }
    } else {
      for (int i = 0; i < count; ++i, dst += 4, s.u += s.du) {
        BlendTinted(dst, row + 4 * ClampTexel(s.u, tex.width), tint.r, tint.g, tint.b, tint.a);
      }
    }
    return;
  }
  for (int i = 0; i < count; ++i, dst += 4, s.u += s.du, s.v += s.dv) {
    const uint8_t* texel =
        tex.rgba + (static_cast<size_t>(ClampTexel(s.v, tex.height)) * tex.width +
                    ClampTexel(s.u, tex.width)) *
                       4;
    if (plain) {
      BlendTexel(dst, texel);
    } else {
      BlendTinted(dst, texel, tint.r, tint.g, tint.b, tint.a);
    }
  }
}

/// Nearest texels multiplied by a colour interpolated between the vertices.
inline void TextureColorSpan(uint8_t* dst, int count, const TexelSource& tex, SpanAttributes s) {
  for (int i = 0; i < count; ++i, dst += 4) {
    const uint8_t* texel =
        tex.rgba + (static_cast<size_t>(ClampTexel(s.v, tex.height)) * tex.width +
                    ClampTexel(s.u, tex.width)) *
                       4;
    BlendTinted(dst, texel, FixedToByte(s.r), FixedToByte(s.g), FixedToByte(s.b), FixedToByte(s.a));
    s.u += s.du;
    s.v += s.dv;
    s.r += s.dr;
    s.g += s.dg;
    s.b += s.db;
    s.a += s.da;
  }
}

}  // namespace eng::raster
