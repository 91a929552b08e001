// Steering: the hand follows the finger's movement, at the offset it had at finger-down.

#include "engine/platform/screen.h"
#include "tests/hand/drag_hand/hand_level.h"
#include "ui/widgets/scale_level_play.h"

namespace {

using eng::Vec2;

TEST_F(HandLevelTest, FingerDownFarFromTheHandKeepsTheOffset) {
  Load();
  Vec2 start = HandAt();
  Hold({3, 5}, 0.5f);  // 9 units from the hand
  EXPECT_LT(eng::Distance(HandAt(), start), 0.01f);
  EXPECT_LT(eng::Distance(hand->offSet, start - Vec2{3, 5}), 1e-5f);
  Drag({3, 5}, {2, 6}, 0.3f);
  Hold({2, 6}, 1.0f);
  EXPECT_LT(eng::Distance(HandAt(), start + Vec2{-1, 1}), 0.02f);
}

TEST_F(HandLevelTest, AWallStopsTheHand) {
  Load();
  eng::GameObject* wall = scene.CreateObject("Wall", level);
  wall->transform()->SetPosition({0, -2.5f, 0});
  wall->AddComponent<eng::BoxCollider>()->SetSize({6, 0.2f});
  Hold({0, -8}, 0.1f);
  Drag({0, -8}, {0, -4}, 0.5f);  // asks for the hand at (0, 0), past the wall
  Hold({0, -4}, 1.0f);
  // The hand's box (half height 0.25) rests on the wall's underside at y = -2.6.
  EXPECT_NEAR(HandAt().y, -2.85f, 0.03f);
}

TEST_F(HandLevelTest, FingerUpOrNoTouchStopsTheHand) {
  Load();
  Hold({0, -8}, 0.1f);
  Drag({0, -8}, {1, -7}, 0.2f);
  EXPECT_TRUE(hand->IsHandMove());
  EXPECT_GT(hand->rdMe->velocity().Length(), 0.2f);
  Release();
  EXPECT_FALSE(hand->Block);
  EXPECT_FALSE(hand->IsHandMove());
  EXPECT_EQ(hand->rdMe->velocity(), (Vec2{0, 0}));
  Vec2 stopped = HandAt();
  Idle(0.3f);
  EXPECT_EQ(HandAt(), stopped);
}

TEST_F(HandLevelTest, TheHandTurnsTowardWhereTheFingerWantsIt) {
  Load();
  Hold({0, -8}, 0.1f);
  Drag({0, -8}, {3, -8}, 0.2f);  // to the right: heading toward 0 degrees
  float z = hand->transform()->eulerAngles().z;
  EXPECT_TRUE(z < 45 || z > 315) << z;
  // Held still, the hand closes in on its target; once within 0.2 pixels it stops turning.
  Hold({3, -8}, 2.0f);
  eng::Quat settled = hand->transform()->rotation();
  Hold({3, -8}, 0.5f);
  EXPECT_EQ(hand->transform()->rotation(), settled);
}

// On a screen narrower than 9:16 the level shrinks, and the arm and its pull-back line with it.
// The scale sits on the object the level is placed under, as in the game, not in the template.
TEST_F(HandLevelTest, ArmWidthFollowsTheLevelScaleOnNarrowScreens) {
  struct Case {
    int width, height;
    float armWidth;
  };
  for (Case c :
       {Case{1080, 1920, 0.3f}, Case{1080, 2340, 0.3f * 0.8205128f}, Case{1536, 2048, 0.3f}}) {
    SCOPED_TRACE(c.height);
    eng::Screen::SetSize(c.width, c.height);
    eng::GameObject* levelParent = scene.CreateObject("LevelParent");
    levelParent->AddComponent<ScaleLevelPlay>();
    Load(kHandLevel, levelParent);
    auto* rope = level->FindChild("Arm")->GetComponent<eng::WrappingRope>();
    auto* line = level->FindChild("ShowLine")->GetComponent<eng::LineRenderer>();
    EXPECT_NEAR(rope->width(), c.armWidth, 1e-5f);
    EXPECT_NEAR(line->startWidth, c.armWidth, 1e-5f);
    EXPECT_NEAR(line->endWidth, c.armWidth, 1e-5f);
    scene.DestroyImmediate(levelParent);
  }
  eng::Screen::SetSize(1080, 1920);
}

}  // namespace
