// The status indicator: grows in as the level starts, shrinks away after the finger is held 5 s,
// grows back 3 s after release.

#include "tests/hand/drag_hand/hand_level.h"

namespace {

float SttScale(eng::GameObject* stt) {
  return stt->transform()->localScale().x;
}

TEST_F(HandLevelTest, StatusIndicatorHidesAfterFiveSecondsHeldAndReturnsThreeAfterRelease) {
  Load();
  eng::GameObject* stt = Find("Stt");
  Idle(0.5f);  // grown in: 0.1 s after the start, over 0.5 s
  ASSERT_EQ(SttScale(stt), 1);

  Hold({0, -8}, 4.95f);
  EXPECT_EQ(SttScale(stt), 1);
  Hold({0, -8}, 0.1f);
  EXPECT_LT(SttScale(stt), 1);  // shrinking since 5 s
  Hold({0, -8}, 0.5f);
  EXPECT_EQ(SttScale(stt), 0);

  Release();
  Idle(2.95f);
  EXPECT_EQ(SttScale(stt), 0);
  Idle(0.1f);
  EXPECT_GT(SttScale(stt), 0);  // growing since 3 s
  Idle(0.5f);
  EXPECT_EQ(SttScale(stt), 1);
}

TEST_F(HandLevelTest, StatusIndicatorTimerRestartsWithEveryTouch) {
  Load();
  eng::GameObject* stt = Find("Stt");
  Idle(0.5f);
  Hold({0, -8}, 4);
  Release();  // stops the 5 s timer; the indicator is still fully shown, so none starts
  Hold({0, -8}, 4);
  EXPECT_EQ(SttScale(stt), 1);
  Hold({0, -8}, 1.1f);
  EXPECT_LT(SttScale(stt), 1);
}

}  // namespace
