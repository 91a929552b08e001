/*
 * Checks the easing formulas and the keyed AnimationCurve as pure functions of time. Fixed points
 * pin the shape of the eases, a sweep over kEaseNames checks the ends they share, and the curve
 * tests cover interpolation, tangents and times outside the keys.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/tween/curve.h"

namespace eng {
namespace {

TEST(Ease, ValuesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked out by hand from the Penner formulas.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  // For example, InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and OutBounce at 0.2 is 7.5625 * 0.04 =
  // 0.3025. The back and elastic eases leave the range 0 to 1 on purpose. The tolerance covers
  // float rounding.
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryEaseRunsFromZeroToOneAndInOutsMeetHalfway) {
  for (auto& [name, ease] : kEaseNames) {
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6f) << name;
    EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6f) << name;
    // rfind with position 0 matches only at the start, so it is a prefix test.
    if (std::string(name).rfind("InOut", 0) == 0) {
      EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f) << name;
    }
  }
}

TEST(Ease, TheDefaultIsOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(AnimationCurve, LinearKeysInterpolateAndHoldOutside) {
  // The keys are given out of order and must be sorted by time first. Between (0, 0) and (0.5, 1),
  // time 0.25 gives 0.5; before the first key and after the last, the end value holds.
  AnimationCurve curve = AnimationCurve::Linear({{1, 0}, {0, 0}, {0.5f, 1}});  // sorted
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);
}

TEST(AnimationCurve, FlatTangentsMakeASmoothStep) {
  // Each key is time, value and two tangents. With flat tangents, 0.25 gives 3 * 0.0625 - 2 *
  // 0.015625 = 0.15625.
  AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
}

}  // namespace
}  // namespace eng
