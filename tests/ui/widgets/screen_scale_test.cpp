/*
 * Checks two components that resize an object to suit the screen's aspect ratio. Each test sets or
 * relies on a global screen size, wakes an object with a known scale through Create and compares
 * the result. The factor is worked out once, on waking, so the size must be set before Create.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "ui/widgets/scale_level_play.h"
#include "ui/widgets/scale_screen.h"

namespace {

// Both components act in Awake, so the object is made inactive, placed, and then woken.
template <class C>
C* Create(eng::Scene& scene, eng::Vec3 scale) {
  eng::GameObject* o = scene.CreateObject("Board", nullptr, false);
  o->transform()->SetLocalScale(scale);
  C* c = o->AddComponent<C>();
  o->SetActive(true);
  return c;
}

void ExpectScale(eng::Vec3 got, eng::Vec3 want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.z, want.z);
}

class ScreenScaleTest : public ::testing::Test {
 protected:
  // The screen size is global. The reference-screen test never sets one and counts on 1080x1920
  // being in place.
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }
  eng::Scene scene;
};

TEST_F(ScreenScaleTest, FactorFollowsTheAspectRatioAtCreationOnly) {
  const eng::Vec3 before{2, 3, 0.5f};
  struct Case {
    int width, height;
    float factor;
    eng::Vec3 scaleScreen;     // ScaleScreen's result
    eng::Vec3 scaleLevelPlay;  // ScaleLevelPlay's result
  };
  // The factor is the screen's width / height divided by that of 1080x1920: 1920 / 2340 = 0.8205
  // for the tall screen, and 0.75 / 0.5625 = 1.3333 for 1536x2048.
  const float narrow = 0.8205128f;
  const float wide = 1.3333334f;
  // ScaleScreen multiplies x and y by the factor and sets z to 1 in each case. ScaleLevelPlay
  // scales all three axes, but only on the narrow screen; on the wide one it keeps the scale and
  // still reports 1.3333.
  const Case cases[] = {
      {1080, 1920, 1, {2, 3, 1}, before},
      {1080, 2340, narrow, {2 * narrow, 3 * narrow, 1}, before * narrow},
      {1536, 2048, wide, {2 * wide, 3 * wide, 1}, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    eng::Screen::SetSize(c.width, c.height);
    ScaleScreen* screen = Create<ScaleScreen>(scene, before);
    ScaleLevelPlay* level = Create<ScaleLevelPlay>(scene, before);
    EXPECT_FLOAT_EQ(level->scaleheight, c.factor);
    ExpectScale(screen->transform()->localScale(), c.scaleScreen);
    ExpectScale(level->transform()->localScale(), c.scaleLevelPlay);

    // A later change of the screen is not followed.
    eng::Screen::SetSize(1080, 2600);
    // 1080x2600 would give about 0.738, which matches none of the cases, so a component that
    // followed the change would be caught.
    scene.Frame(1.0f / 60);
    ExpectScale(screen->transform()->localScale(), c.scaleScreen);
    ExpectScale(level->transform()->localScale(), c.scaleLevelPlay);
  }
}

TEST_F(ScreenScaleTest, ReferenceScreenGivesExactlyOne) {
  ScaleLevelPlay* level = Create<ScaleLevelPlay>(scene, {1, 1, 1});
  // Compared exactly: a factor off by one rounding step could already change scales such as 0.7
  // and 1.3.
  EXPECT_EQ(level->scaleheight, 1.0f);
  ScaleScreen* screen = Create<ScaleScreen>(scene, {0.7f, 1.3f, 4});
  EXPECT_EQ(screen->transform()->localScale().x, 0.7f);
  EXPECT_EQ(screen->transform()->localScale().y, 1.3f);
  EXPECT_EQ(screen->transform()->localScale().z, 1.0f);
}

}  // namespace
