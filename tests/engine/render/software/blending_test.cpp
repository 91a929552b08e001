// Straight-alpha blending to the byte, the way SDL's blend mode does it: colour s * a + d *
// (1 - a), coverage a + d.a * (1 - a), each rounded to the nearest byte.

#include <gtest/gtest.h>

#include "backend_fixture.h"

namespace eng {
namespace {

using testing::Bytes;
using testing::FromBytes;

// One blend worked out by hand, as straight-alpha RGBA bytes; under is the cleared target and over
// is drawn on top.
struct BlendCase {
  const char* name;
  Bytes under;
  Bytes over;
  Bytes expected;
};

class BlendingTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendingTest, PlainColourOverWhatIsThere) {
  const BlendCase& c = GetParam();
  SoftwareRenderBackend backend(4, 4);
  backend.Clear(FromBytes(c.under));
  // The colour comes from the vertices, with no texture bound.
  testing::DrawRect(backend, {0, 0, 4, 4}, FromBytes(c.over));
  EXPECT_EQ(testing::PixelAt(backend, 1, 1), c.expected);
}

TEST_P(BlendingTest, TexelOverWhatIsThere) {
  const BlendCase& c = GetParam();
  SoftwareRenderBackend backend(4, 4);
  backend.Clear(FromBytes(c.under));
  auto texel = Texture::FromPixels(1, 1, c.over.data());
  // A white tint leaves the texel as it is, so the textured path has to give the same bytes as the
  // plain one.
  testing::DrawRect(backend, {0, 0, 4, 4}, Color::White(), texel.get());
  EXPECT_EQ(testing::PixelAt(backend, 2, 2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendingTest,
    ::testing::Values(
        BlendCase{"HalfRedOverOpaqueBlue", {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        BlendCase{"QuarterOverBlack", {0, 0, 0, 255}, {200, 100, 50, 64}, {50, 25, 13, 255}},
        BlendCase{"HalfOverTransparent", {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}},
        BlendCase{"OpaqueReplaces", {10, 20, 30, 40}, {1, 2, 3, 255}, {1, 2, 3, 255}},
        BlendCase{"ClearLeavesAlone", {10, 20, 30, 40}, {200, 200, 200, 0}, {10, 20, 30, 40}}),
    [](const auto& test) { return std::string(test.param.name); });

// A wide rectangle of one colour is blended many pixels at once: each pixel must still be what
// blending it alone gives, for every byte under it, at any width (rows end mid-block).
TEST(BlendingTest, AWideRectangleOfOneColourBlendsEveryPixelAsOne) {
  constexpr int kWidth = 67;  // not a whole number of blocks
  for (int alpha : {1, 64, 128, 200, 254, 255}) {
    for (bool textured : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "alpha " << alpha << (textured ? ", one texel" : ""));
      SoftwareRenderBackend backend(kWidth, 4);
      // Every pixel starts different: under bytes run through all 256 values.
      for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < 4; ++y) {
          const int n = (x * 4 + y) * 4;
          const Bytes under{static_cast<uint8_t>(n % 256), static_cast<uint8_t>((n + 1) % 256),
                            static_cast<uint8_t>((n + 2) % 256),
                            static_cast<uint8_t>((n + 3) % 256)};
          const Rect one{static_cast<float>(x), static_cast<float>(y), 1, 1};
          backend.Clear(FromBytes(under), &one);
        }
      }
      const Bytes over{200, 30, 255, static_cast<uint8_t>(alpha)};
      const uint8_t texel[4] = {over[0], over[1], over[2], over[3]};
      auto texture = Texture::FromPixels(1, 1, texel);
      testing::DrawRect(backend, {0, 0, kWidth, 4}, textured ? Color::White() : FromBytes(over),
                        textured ? texture.get() : nullptr);
      for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < 4; ++y) {
          const int n = (x * 4 + y) * 4;
          const int a = alpha;
          auto blend = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
          const Bytes expected{static_cast<uint8_t>(blend(over[0], n % 256)),
                               static_cast<uint8_t>(blend(over[1], (n + 1) % 256)),
                               static_cast<uint8_t>(blend(over[2], (n + 2) % 256)),
                               static_cast<uint8_t>(a + ((n + 3) % 256) * (255 - a) / 255.0 + 0.5)};
          ASSERT_EQ(testing::PixelAt(backend, x, y), expected) << x << ", " << y;
        }
      }
    }
  }
}

TEST(BlendingTest, TintMultipliesTheTexelAlphaIncluded) {
  SoftwareRenderBackend backend(4, 4);
  backend.Clear(Color::Black());
  const uint8_t texel[4] = {200, 100, 255, 255};
  auto texture = Texture::FromPixels(1, 1, texel);
  // Tint (0.5, 1, 0, 0.5): texel (100, 100, 0) at alpha 128 over black.
  testing::DrawRect(backend, {0, 0, 4, 4}, FromBytes({128, 255, 0, 128}), texture.get());
  // The tint comes first: 200 * 128 / 255 gives 100 and green stays 100. Blending at alpha 128
  // over black then halves both to 50.
  EXPECT_EQ(testing::PixelAt(backend, 0, 0), (Bytes{50, 50, 0, 255}));
}

TEST(BlendingTest, ColoursBetweenVerticesBlendAlongTheTriangle) {
  SoftwareRenderBackend backend(64, 1);
  backend.Clear(Color::Black());
  // Left corners are red and right ones blue, so both triangles agree along their shared diagonal.
  // Full alpha at each corner keeps black from showing through.
  const Vertex v[4] = {{{0, 0}, {1, 0, 0, 1}, {}},
                       {{64, 0}, {0, 0, 1, 1}, {}},
                       {{64, 1}, {0, 0, 1, 1}, {}},
                       {{0, 1}, {1, 0, 0, 1}, {}}};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawTriangles(nullptr, v, 4, quad, 6);
  // Red fades to blue; the middle is half of each.
  EXPECT_GE(testing::PixelAt(backend, 0, 0)[0], 250);
  EXPECT_GE(testing::PixelAt(backend, 63, 0)[2], 250);
  // Colours are taken at pixel centres: 32.5 / 64 = 0.508 of the way, so red is about 125.5 and
  // blue about 129.5.
  testing::Bytes middle = testing::PixelAt(backend, 32, 0);
  EXPECT_NEAR(middle[0], 126, 3);
  EXPECT_NEAR(middle[2], 129, 3);
  EXPECT_EQ(middle[3], 255);
}

}  // namespace
}  // namespace eng
