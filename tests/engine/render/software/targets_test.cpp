// Where pixels are read from and drawn to: ReadPixels counts from the bottom left and hands back
// rows from the top; render textures are targets of their own and textures afterwards.

#include <gtest/gtest.h>

#include "backend_fixture.h"

namespace eng {
namespace {

using testing::Bytes;

constexpr Color kClearRed{1, 0, 0, 1};
constexpr Color kClearGreen{0, 1, 0, 1};

TEST(ReadPixelsTest, TheBottomLeftCornerIsTheLastRowOfTheImage) {
  SoftwareRenderBackend backend(6, 4);
  backend.Clear(Color::Black());
  const Rect bottomLeft{0, 0, 2, 1};
  backend.Clear(kClearRed, &bottomLeft);
  Image all;
  ASSERT_TRUE(backend.ReadPixels({0, 0, 6, 4}, all));
  ASSERT_EQ(all.width, 6);
  ASSERT_EQ(all.height, 4);
  EXPECT_EQ(all.At(0, 3)[0], 255);  // bottom row
  EXPECT_EQ(all.At(1, 3)[0], 255);
  EXPECT_EQ(all.At(2, 3)[0], 0);
  EXPECT_EQ(all.At(0, 2)[0], 0);
  EXPECT_EQ(all.At(0, 0)[0], 0);  // top row
  // A part of the target, counted from the bottom left too.
  Image part;
  ASSERT_TRUE(backend.ReadPixels({1, 0, 2, 2}, part));
  EXPECT_EQ(part.At(0, 1)[0], 255);
  EXPECT_EQ(part.At(1, 1)[0], 0);
  EXPECT_EQ(part.At(0, 0)[0], 0);
  // The screen as a whole is the same picture.
  EXPECT_EQ(backend.screen().rgba, all.rgba);
}

TEST(ReadPixelsTest, RectanglesLeavingTheTargetAreRefused) {
  SoftwareRenderBackend backend(6, 4);
  Image out;
  for (Rect r : {Rect{-1, 0, 2, 2}, Rect{5, 0, 2, 2}, Rect{0, 3, 2, 2}, Rect{0, 0, 0, 2}}) {
    EXPECT_FALSE(backend.ReadPixels(r, out)) << r.x << "," << r.y << " " << r.width;
  }
}

TEST(RenderTextureTargetTest, DrawsIntoTheTextureThenDrawsFromIt) {
  SoftwareRenderBackend backend(8, 8);
  backend.Clear(Color::Black());
  auto texture = RenderTexture::Create(4, 2);
  backend.SetTarget(texture.get());
  EXPECT_EQ(backend.targetWidth(), 4);
  EXPECT_EQ(backend.targetHeight(), 2);
  backend.Clear(kClearGreen);
  testing::DrawRect(backend, {0, 1, 2, 1}, kClearRed);  // its top-left quarter
  Image pixels;
  ASSERT_TRUE(backend.ReadPixels({0, 0, 4, 2}, pixels));
  EXPECT_EQ(pixels.At(0, 0)[0], 255);
  EXPECT_EQ(pixels.At(3, 1)[1], 255);
  EXPECT_FALSE(backend.ReadPixels({0, 0, 8, 8}, pixels));  // the texture is smaller

  // The screen was not touched; drawn 2:1, the texture's red quarter lands at its top left.
  backend.SetTarget(nullptr);
  EXPECT_EQ(testing::PixelAt(backend, 0, 7), (Bytes{0, 0, 0, 255}));
  testing::DrawRect(backend, {0, 0, 8, 4}, Color::White(), texture.get());
  EXPECT_EQ(testing::PixelAt(backend, 1, 3), (Bytes{255, 0, 0, 255}));
  EXPECT_EQ(testing::PixelAt(backend, 6, 0), (Bytes{0, 255, 0, 255}));
  EXPECT_EQ(testing::PixelAt(backend, 1, 6), (Bytes{0, 0, 0, 255}));
}

TEST(RenderTextureTargetTest, ANewSizeStartsClear) {
  SoftwareRenderBackend backend(4, 4);
  auto texture = RenderTexture::Create(2, 2);
  backend.SetTarget(texture.get());
  backend.Clear(kClearRed);
  texture->SetPixels(Image(3, 3));  // a render texture resized
  backend.SetTarget(texture.get());
  EXPECT_EQ(backend.targetWidth(), 3);
  EXPECT_EQ(testing::PixelAt(backend, 2, 2), (Bytes{0, 0, 0, 0}));
}

}  // namespace
}  // namespace eng
