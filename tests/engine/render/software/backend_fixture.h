#pragma once
// Drawing helpers for the software backend's tests: quads and pixels in the engine's
// bottom-left coordinates.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/software/software_render_backend.h"

namespace eng::testing {

using Bytes = std::array<uint8_t, 4>;

inline Color FromBytes(Bytes b) {
  return {b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f};
}

/// The pixel at (x, y) from the bottom left of the current target.
inline Bytes PixelAt(RenderBackend& backend, int x, int y) {
  Image one;
  EXPECT_TRUE(backend.ReadPixels({static_cast<float>(x), static_cast<float>(y), 1, 1}, one));
  if (one.empty()) return {};
  return {one.rgba[0], one.rgba[1], one.rgba[2], one.rgba[3]};
}

/// A quad of corners bottom-left, bottom-right, top-right, top-left, drawn as two triangles
/// sharing the diagonal from the first corner to the third.
inline void DrawQuad(RenderBackend& backend, const Vec2 (&corners)[4], Color color,
                     const Texture* texture = nullptr) {
  static const Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, kUv[i]};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawTriangles(texture, v, 4, kQuad, 6);
}

inline void DrawRect(RenderBackend& backend, Rect r, Color color,
                     const Texture* texture = nullptr) {
  const Vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  DrawQuad(backend, corners, color, texture);
}

/// The quad of half-size half turned by angle (radians) about centre.
inline void DrawTurnedQuad(RenderBackend& backend, Vec2 centre, Vec2 half, float angle, Color color,
                           const Texture* texture = nullptr) {
  const Vec2 local[4] = {
      {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  const float c = std::cos(angle), s = std::sin(angle);
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = {centre.x + local[i].x * c - local[i].y * s,
                  centre.y + local[i].x * s + local[i].y * c};
  }
  DrawQuad(backend, corners, color, texture);
}

}  // namespace eng::testing
