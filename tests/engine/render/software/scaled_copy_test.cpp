// A large picture drawn smaller than itself is drawn from a kept copy at that size from its first
// draw, and from the second draw at a new size: the copy must give the very bytes the picture
// itself gives, wherever and however it is drawn, and must never outlive the pixels or the size it
// was made for.

#include <gtest/gtest.h>

#include <memory>

#include "backend_fixture.h"

namespace eng {
namespace {

constexpr int kPictureWidth = 540, kPictureHeight = 360;

// Every texel different from its neighbours; translucent ones in a band when asked for, so that
// blending (not only copying) is checked.
Image Picture(bool translucentBand, int seed = 0) {
  Image image(kPictureWidth, kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + seed);
      p[1] = static_cast<uint8_t>(y * 5 + x);
      p[2] = static_cast<uint8_t>(x ^ y ^ seed);
      p[3] = translucentBand && y % 40 < 12 ? static_cast<uint8_t>(x % 256) : 255;
    }
  }
  return image;
}

// The picture over pixels r of the screen, mirrored by swapping corners as a flipped sprite is.
void DrawPicture(SoftwareRenderBackend& backend, const Texture& texture, Rect r, bool mirrorX,
                 bool mirrorY, Color tint) {
  float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
  if (mirrorX) std::swap(left, right);
  if (mirrorY) std::swap(bottom, top);
  const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  testing::DrawQuad(backend, corners, tint, &texture);
}

const Color kUnder{0.2f, 0.4f, 0.6f, 1.0f};

// A texture whose slot another backend holds is always drawn from its own pixels: the bytes the
// copies are held to.
std::shared_ptr<Texture> WithoutCopies(Image image) {
  auto texture = Texture::FromImage(std::move(image));
  texture->SetBackendData(std::make_unique<Texture::BackendData>());
  return texture;
}

// One frame: the screen cleared, then the picture.
void Frame(SoftwareRenderBackend& backend, const Texture& texture, Rect r, bool mirrorX = false,
           bool mirrorY = false, Color tint = Color::White()) {
  backend.Clear(kUnder);
  DrawPicture(backend, texture, r, mirrorX, mirrorY, tint);
}

struct CopyCase {
  const char* name;
  Rect pixels;  // on a 270 by 180 screen
  bool mirrorX = false;
  bool mirrorY = false;
  Color tint = Color::White();
};

class ScaledCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ScaledCopyTest, DrawsTheBytesThePictureItselfDraws) {
  const CopyCase& c = GetParam();
  for (bool translucent : {false, true}) {
    SCOPED_TRACE(translucent ? "translucent band" : "opaque");
    auto texture = Texture::FromImage(Picture(translucent));
    SoftwareRenderBackend reference(270, 180), kept(270, 180);
    Frame(reference, *WithoutCopies(Picture(translucent)), c.pixels, c.mirrorX, c.mirrorY, c.tint);
    ASSERT_EQ(reference.scaledCopyDraws(), 0);
    for (int frame = 0; frame < 3; ++frame) {
      Frame(kept, *texture, c.pixels, c.mirrorX, c.mirrorY, c.tint);
      EXPECT_EQ(kept.screen().rgba, reference.screen().rgba) << "frame " << frame;
    }
    EXPECT_EQ(kept.scaledCopyDraws(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledCopyTest,
    ::testing::Values(
        CopyCase{"HalfSizeFullScreen", {0, 0, 270, 180}},
        CopyCase{"UnevenShrink", {13, 7, 217, 143}},
        CopyCase{"OneTexelSmaller", {-200, -100, 539, 359}},
        CopyCase{"PartlyOffScreen", {-37, 60, 250, 170}},
        CopyCase{"MirroredLeftToRight", {5, 0, 260, 180}, true},
        CopyCase{"UpsideDown", {0, 3, 270, 175}, false, true},
        CopyCase{"MirroredBothWays", {-20, -20, 300, 200}, true, true},
        CopyCase{"Tinted", {0, 0, 270, 180}, false, false, {1.0f, 0.5f, 0.25f, 0.8f}},
        CopyCase{"TintedAndMirrored", {11, 0, 201, 180}, true, false, {0.3f, 1.0f, 0.7f, 1.0f}}),
    [](const auto& test) { return std::string(test.param.name); });

// New pixels or a new size make the kept copy stale: what is drawn then is the new picture at
// the new size, never the copy.
TEST(ScaledCopyTest, AStaleCopyIsNeverDrawn) {
  const Rect half{0, 0, 270, 180};
  auto texture = Texture::FromImage(Picture(false));
  SoftwareRenderBackend kept(270, 180);
  Frame(kept, *texture, half);
  Frame(kept, *texture, half);
  ASSERT_EQ(kept.scaledCopyDraws(), 2);

  texture->SetPixels(Picture(true, 99));
  auto newPixels = WithoutCopies(Picture(true, 99));
  SoftwareRenderBackend reference(270, 180);
  for (int frame = 0; frame < 3; ++frame) {
    Frame(kept, *texture, half);
    Frame(reference, *newPixels, half);
    EXPECT_EQ(kept.screen().rgba, reference.screen().rgba) << "new pixels, frame " << frame;
  }

  const Rect smaller{10, 10, 200, 120};
  for (int frame = 0; frame < 3; ++frame) {
    Frame(kept, *texture, smaller);
    Frame(reference, *newPixels, smaller);
    EXPECT_EQ(kept.screen().rgba, reference.screen().rgba) << "new size, frame " << frame;
  }
  // Each time, the copy is made again from the second frame on.
  EXPECT_EQ(kept.scaledCopyDraws(), 6);
  EXPECT_EQ(reference.scaledCopyDraws(), 0);
}

}  // namespace
}  // namespace eng
