// Which pixels a draw touches: triangles that share edges cover every pixel once (no gaps, no
// seam blended twice), and clip rectangles bound every draw and every clear.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backend_fixture.h"
#include "engine/render/software/src/triangle_rasterizer.h"

namespace eng {
namespace {

using testing::Bytes;

constexpr Bytes kBackground{0, 0, 255, 255};
constexpr Bytes kHalfRed{255, 0, 0, 128};
constexpr Bytes kOnceBlended{128, 0, 127, 255};  // half red over the background, once

struct SeamCase {
  const char* name;
  Vec2 centre;
  Vec2 half;
  float angle;  // radians
};

class SeamTest : public ::testing::TestWithParam<SeamCase> {};

TEST_P(SeamTest, AHalfClearQuadOfTwoTrianglesIsUniform) {
  const SeamCase& c = GetParam();
  SoftwareRenderBackend backend(64, 64);
  backend.Clear(testing::FromBytes(kBackground));
  testing::DrawTurnedQuad(backend, c.centre, c.half, c.angle, testing::FromBytes(kHalfRed));
  int blended = 0;
  int centresInside = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      Bytes p = testing::PixelAt(backend, x, y);
      ASSERT_TRUE(p == kBackground || p == kOnceBlended) << "pixel " << x << "," << y;
      // Centres well inside the quad must be covered.
      float dx = x + 0.5f - c.centre.x, dy = y + 0.5f - c.centre.y;
      float along = dx * std::cos(c.angle) + dy * std::sin(c.angle);
      float across = -dx * std::sin(c.angle) + dy * std::cos(c.angle);
      if (std::fabs(along) < c.half.x && std::fabs(across) < c.half.y) ++centresInside;
      if (std::fabs(along) < c.half.x - 1.5f && std::fabs(across) < c.half.y - 1.5f) {
        ASSERT_EQ(p, kOnceBlended) << "gap at " << x << "," << y;
      }
      if (p == kOnceBlended) ++blended;
    }
  }
  // Corners snap to whole pixels, which moves each edge by less than a pixel.
  EXPECT_NEAR(blended, centresInside, 4 * (c.half.x + c.half.y));
}

INSTANTIATE_TEST_SUITE_P(Cases, SeamTest,
                         ::testing::Values(SeamCase{"Upright", {32, 32}, {20, 12}, 0},
                                           SeamCase{"Turned30", {31.3f, 30.7f}, {20, 9}, 0.5236f},
                                           SeamCase{"SteepSliver", {32, 32}, {28, 3}, 1.3f},
                                           SeamCase{"PartlyOffTarget", {4, 60}, {15, 10}, 0.9f}),
                         [](const auto& test) { return std::string(test.param.name); });

// The rasterizer on its own keeps 1/256 of a pixel: a mesh of jittered cells, two triangles
// each, tiling the target exactly, must blend every pixel exactly once.
TEST(RasterizerTest, AJitteredMeshOfSubpixelTrianglesCoversEveryPixelOnce) {
  constexpr int kSize = 48;
  constexpr int kCells = 6;
  std::vector<uint8_t> pixels(kSize * kSize * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    std::copy(kBackground.begin(), kBackground.end(), pixels.begin() + static_cast<long>(i));
  }
  raster::PixelTarget target{pixels.data(), kSize, kSize};
  // Grid points; the inner ones moved by odd fractions of a pixel.
  auto point = [](int i, int j) {
    float x = static_cast<float>(i * kSize / kCells);
    float y = static_cast<float>(j * kSize / kCells);
    if (i > 0 && i < kCells) x += 0.37f * static_cast<float>((i * 7 + j * 3) % 5 - 2);
    if (j > 0 && j < kCells) y += 0.29f * static_cast<float>((i * 5 + j * 11) % 5 - 2);
    raster::RasterVertex v;
    v.x = x;
    v.y = y;
    v.color = {kHalfRed[0], kHalfRed[1], kHalfRed[2], kHalfRed[3]};
    return v;
  };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      raster::RasterVertex a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1),
                           d = point(i, j + 1);
      // Alternate the diagonal, and the winding, from cell to cell.
      if ((i + j) % 2 == 0) {
        raster::FillTriangle(target, {0, 0, kSize, kSize}, a, b, c, nullptr);
        raster::FillTriangle(target, {0, 0, kSize, kSize}, a, d, c, nullptr);
      } else {
        raster::FillTriangle(target, {0, 0, kSize, kSize}, b, d, a, nullptr);
        raster::FillTriangle(target, {0, 0, kSize, kSize}, b, c, d, nullptr);
      }
    }
  }
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const uint8_t* p = target.Row(y) + 4 * x;
      ASSERT_EQ((Bytes{p[0], p[1], p[2], p[3]}), kOnceBlended) << "pixel " << x << "," << y;
    }
  }
}

struct ClipCase {
  const char* name;
  Rect clip;      // pixels from the bottom left
  Rect expected;  // the pixels that change
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {
 protected:
  // Counts the pixels that differ from black, and checks each lies in expected.
  static int ChangedPixels(SoftwareRenderBackend& backend, Rect expected) {
    int changed = 0;
    for (int y = 0; y < backend.targetHeight(); ++y) {
      for (int x = 0; x < backend.targetWidth(); ++x) {
        if (testing::PixelAt(backend, x, y) == Bytes{0, 0, 0, 255}) continue;
        ++changed;
        EXPECT_TRUE(x >= expected.x && x < expected.x + expected.width && y >= expected.y &&
                    y < expected.y + expected.height)
            << "pixel " << x << "," << y << " outside the clip";
      }
    }
    return changed;
  }
};

TEST_P(ClipTest, DrawsAndClearsStayInside) {
  const ClipCase& c = GetParam();
  const int expectedCount = static_cast<int>(c.expected.width * c.expected.height);
  for (bool clear : {false, true}) {
    SoftwareRenderBackend backend(40, 30);
    backend.Clear(Color::Black());
    backend.SetClip(&c.clip);
    if (clear) {
      backend.Clear({1, 1, 0, 1});
    } else {
      testing::DrawTurnedQuad(backend, {20, 15}, {30, 30}, 0.3f, {1, 1, 0, 1});
    }
    EXPECT_EQ(ChangedPixels(backend, c.expected), expectedCount) << (clear ? "clear" : "draw");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTest,
    ::testing::Values(ClipCase{"Inside", {5, 4, 10, 6}, {5, 4, 10, 6}},
                      ClipCase{"EdgesRoundToWholePixels", {4.6f, 3.4f, 10, 6.2f}, {5, 3, 10, 7}},
                      ClipCase{"CutByTheTarget", {30, 20, 50, 50}, {30, 20, 10, 10}},
                      ClipCase{"OffTheTarget", {50, 50, 10, 10}, {0, 0, 0, 0}},
                      ClipCase{"Empty", {10, 10, 0, 5}, {0, 0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ClipTest, LiftingTheClipOrChangingTargetDrawsEverywhereAgain) {
  SoftwareRenderBackend backend(8, 8);
  const Rect corner{0, 0, 2, 2};
  backend.SetClip(&corner);
  backend.SetClip(nullptr);
  backend.Clear(Color::White());
  EXPECT_EQ(testing::PixelAt(backend, 7, 7), (Bytes{255, 255, 255, 255}));
  backend.SetClip(&corner);
  backend.SetTarget(nullptr);
  backend.Clear(Color::Black());
  EXPECT_EQ(testing::PixelAt(backend, 7, 7), (Bytes{0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng
