/*
 * Checks the scale factor CanvasScaler works out from a screen size alone, without a scene or
 * canvas. A table covers the mode that follows the screen, and a second test covers the constant
 * mode, where the size must not matter.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"

namespace eng {
namespace {

struct ScalerCase {
  float width, height, match, expected;
};

// Reference 1080x1920. Width ratio / height ratio: 9:16 1/1, 9:19.5 1/1.21875,
// 3:4 1.4222/1.0667; match 0.5 is their geometric mean.
TEST(CanvasScaler, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  // For 1536x2048 at 0.5, sqrt(1.422222 * 1.066667) gives 1.231681; a plain average would give
  // 1.244444 and fail.
  const ScalerCase cases[] = {
      {1080, 1920, 0, 1},         {1080, 1920, 1, 1},         {1080, 1920, 0.5f, 1},
      {1080, 2340, 0, 1},         {1080, 2340, 1, 1.21875f},  {1080, 2340, 0.5f, 1.103970f},
      {1536, 2048, 0, 1.422222f}, {1536, 2048, 1, 1.066667f}, {1536, 2048, 0.5f, 1.231681f},
      {540, 960, 0.5f, 0.5f},
  };
  // Mode and reference resolution stay at their defaults, which the expected values rely on.
  CanvasScaler scaler;
  for (const ScalerCase& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor({c.width, c.height}), c.expected, 1e-5f)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST(CanvasScaler, ConstantPixelSizeUsesItsFactor) {
  CanvasScaler scaler;
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_EQ(scaler.ScaleFactorFor({1080, 2340}), 2);
}

}  // namespace
}  // namespace eng
