// Texels land where the texture coordinates say, at the nearest texel: upright rectangles,
// mirrored ones (the exact mirror image) and turned ones drawn as triangles.

#include <gtest/gtest.h>

#include "backend_fixture.h"

namespace eng {
namespace {

using testing::Bytes;

constexpr Bytes kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// 2 by 2 texels: red, green on the top row; blue, white below.
std::shared_ptr<Texture> Quadrants() {
  Image image(2, 2);
  const Bytes texels[4] = {kRed, kGreen, kBlue, kWhite};
  for (int i = 0; i < 4; ++i)
    std::copy(texels[i].begin(), texels[i].end(), image.rgba.begin() + 4 * i);
  return Texture::FromImage(std::move(image));
}

struct SamplingCase {
  const char* name;
  Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left of the texture
  Bytes topLeft, topRight, bottomLeft, bottomRight;  // of the screen's 8 by 8 picture
};

class TextureSamplingTest : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(TextureSamplingTest, QuadrantsLandWhereTheCornersSay) {
  const SamplingCase& c = GetParam();
  SoftwareRenderBackend backend(8, 8);
  auto texture = Quadrants();
  testing::DrawQuad(backend, c.corners, Color::White(), texture.get());
  EXPECT_EQ(testing::PixelAt(backend, 1, 6), c.topLeft);
  EXPECT_EQ(testing::PixelAt(backend, 6, 6), c.topRight);
  EXPECT_EQ(testing::PixelAt(backend, 1, 1), c.bottomLeft);
  EXPECT_EQ(testing::PixelAt(backend, 6, 1), c.bottomRight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureSamplingTest,
    ::testing::Values(
        SamplingCase{"Upright", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, kRed, kGreen, kBlue, kWhite},
        SamplingCase{
            "MirroredLeftToRight", {{8, 0}, {0, 0}, {0, 8}, {8, 8}}, kGreen, kRed, kWhite, kBlue},
        SamplingCase{"UpsideDown", {{0, 8}, {8, 8}, {8, 0}, {0, 0}}, kBlue, kWhite, kRed, kGreen},
        SamplingCase{
            "TurnedAQuarterLeft", {{8, 0}, {8, 8}, {0, 8}, {0, 0}}, kGreen, kWhite, kRed, kBlue}),
    [](const auto& test) { return std::string(test.param.name); });

// A sprite mirrored by its corners is the mirror image of the plain one, pixel for pixel, even
// where the stretch puts texel boundaries on pixel centres.
TEST(TextureSamplingTest, AMirroredStretchIsTheExactMirrorImage) {
  Image image(8, 1);
  for (int x = 0; x < 8; ++x) {
    uint8_t* p = image.At(x, 0);
    p[0] = static_cast<uint8_t>(30 * x);
    p[3] = 255;
  }
  auto texture = Texture::FromImage(std::move(image));
  SoftwareRenderBackend plain(10, 1), mirrored(10, 1);
  testing::DrawRect(plain, {0, 0, 10, 1}, Color::White(), texture.get());
  const Vec2 swapped[4] = {{10, 0}, {0, 0}, {0, 1}, {10, 1}};
  testing::DrawQuad(mirrored, swapped, Color::White(), texture.get());
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(testing::PixelAt(plain, x, 0), testing::PixelAt(mirrored, 9 - x, 0)) << x;
  }
  EXPECT_EQ(testing::PixelAt(plain, 0, 0)[0], 0);
  EXPECT_EQ(testing::PixelAt(plain, 9, 0)[0], 210);
}

TEST(TextureSamplingTest, ATextureWithoutPixelsDrawsNothing) {
  SoftwareRenderBackend backend(4, 4);
  backend.Clear(Color::Black());
  auto empty = Texture::FromImage(Image());
  testing::DrawRect(backend, {0, 0, 4, 4}, Color::White(), empty.get());
  EXPECT_EQ(testing::PixelAt(backend, 2, 2), (Bytes{0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng
