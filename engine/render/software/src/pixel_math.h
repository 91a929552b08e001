#pragma once
// Byte arithmetic of the software rasterizer: straight-alpha blending and colour modulation on
// 8-bit RGBA pixels, rounded to the nearest byte. Every draw of the backend ends in these, so
// they stay inline and free of branches the compiler cannot see through.

#include <cstdint>
#include <cstring>

namespace eng::raster {

/// x / 255 rounded to the nearest integer, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

/// Source (r, g, b, a), straight alpha, over the pixel at dst: colour s * a + d * (1 - a),
/// coverage a + d.a * (1 - a), as SDL's blend mode does it.
inline void BlendOver(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    dst[0] = static_cast<uint8_t>(r);
    dst[1] = static_cast<uint8_t>(g);
    dst[2] = static_cast<uint8_t>(b);
    dst[3] = 255;
    return;
  }
  uint32_t keep = 255 - a;
  dst[0] = static_cast<uint8_t>(Div255(r * a + dst[0] * keep));
  dst[1] = static_cast<uint8_t>(Div255(g * a + dst[1] * keep));
  dst[2] = static_cast<uint8_t>(Div255(b * a + dst[2] * keep));
  dst[3] = static_cast<uint8_t>(a + Div255(dst[3] * keep));
}

/// One colour blended over count pixels, the same bytes as BlendOver pixel by pixel, many at
/// once (a translucent fade over the whole screen is one of these). Every byte is blended
/// alike: the coverage a + d.a * (1 - a) is Div255(255 * a + d.a * (255 - a)) exactly, 255 * a
/// dividing evenly. Div255's sum, at most 255 * 255 + 128, fits 16 bits, so that the compiler
/// can use narrow lanes: sixteen bytes a block.
inline void BlendOverRow(uint8_t* dst, int count, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  constexpr int kBlock = 16;
  const auto keep = static_cast<uint16_t>(255 - a);
  uint16_t source[kBlock];
  for (int i = 0; i < kBlock; i += 4) {
    source[i] = static_cast<uint16_t>(r * a + 128);
    source[i + 1] = static_cast<uint16_t>(g * a + 128);
    source[i + 2] = static_cast<uint16_t>(b * a + 128);
    source[i + 3] = static_cast<uint16_t>(255 * a + 128);
  }
  auto blend = [keep](uint16_t s, uint8_t d) {
    const auto x = static_cast<uint16_t>(s + static_cast<uint16_t>(d * keep));
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
  };
  const size_t bytes = static_cast<size_t>(count) * 4;
  size_t i = 0;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (int k = 0; k < kBlock; ++k) dst[i + k] = blend(source[k], dst[i + k]);
  }
  for (; i < bytes; ++i) dst[i] = blend(source[i % kBlock], dst[i]);
}

/// A texel multiplied by a tint (all four channels), then blended over dst.
inline void BlendTinted(uint8_t* dst, const uint8_t* texel, uint32_t r, uint32_t g, uint32_t b,
                        uint32_t a) {
  uint32_t alpha = Div255(texel[3] * a);
  if (alpha == 0) return;
  BlendOver(dst, Div255(texel[0] * r), Div255(texel[1] * g), Div255(texel[2] * b), alpha);
}

/// A texel blended over dst as it is; an opaque one is a plain copy.
inline void BlendTexel(uint8_t* dst, const uint8_t* texel) {
  if (texel[3] == 255) {
    std::memcpy(dst, texel, 4);
  } else {
    BlendOver(dst, texel[0], texel[1], texel[2], texel[3]);
  }
}

}  // namespace eng::raster
