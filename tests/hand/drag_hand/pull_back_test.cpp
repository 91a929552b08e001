// The pull-back: the hand walks the arm's bends back, last first, then goes straight home.

#include <vector>

#include "tests/hand/drag_hand/hand_level.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class PullBackTest : public HandLevelTest {
 protected:
  // The post bends the arm but does not push the hand, whose box would brush its corners on
  // the way back and be shoved off the line.
  void SetUp() override {
    HandLevelTest::SetUp();
    eng::PhysicsWorld::Of(scene).collisionMatrix().SetCollides(0, kPostLayer, false);
  }

  // Drags the hand to the target (round the post when `wrap`) and lets go over it. Returns
  // when the pull-back has begun, with the line it follows.
  std::vector<Vec3> GrabTarget(bool wrap) {
    Vec2 start{0, -8};  // the finger, 4 units below the hand
    Hold(start, 0.1f);
    if (wrap) {
      Drag(start, {3.5f, -5}, 0.8f);
      Drag({3.5f, -5}, {3.5f, -2.5f}, 0.8f);
      Drag({3.5f, -2.5f}, {0, -2}, 1.0f);
    } else {
      Drag(start, {0, -2}, 1.0f);
    }
    Hold({0, -2}, 0.5f);
    Release();
    for (int i = 0; i < 60 && !hand->move; ++i) Idle(kFrame);
    EXPECT_TRUE(hand->move) << "the pull-back did not start";
    return hand->handShow->positions;
  }
  // Runs the pull-back to its end, noting the hand's position at every frame.
  std::vector<Vec2> RunPullBack() {
    std::vector<Vec2> path{HandAt()};
    for (int i = 0; i < 600 && hand->move; ++i) {
      Idle(kFrame);
      path.push_back(HandAt());
    }
    EXPECT_FALSE(hand->move) << "the pull-back did not end";
    return path;
  }
};

TEST_F(PullBackTest, VisitsEveryBendInReverseThenGoesStraightHomeAtTwelveUnitsASecond) {
  Load();
  Vec2 posStart = HandAt();
  std::vector<Vec3> line = GrabTarget(true);
  ASSERT_GE(line.size(), 3u) << "the arm did not wrap round the post";
  EXPECT_EQ(line.front(), hand->GocTay->position());
  EXPECT_FALSE(Find("Arm")->activeSelf());
  EXPECT_TRUE(Find("ShowLine")->activeSelf());

  std::vector<Vec2> path = RunPullBack();
  // Each bend, last first, is reached before the one before it.
  size_t from = 0;
  for (size_t bend = line.size() - 2; bend >= 1; --bend) {
    size_t reached = from;
    while (reached < path.size() && eng::Distance(path[reached], line[bend].xy()) >= 0.05f) {
      ++reached;
    }
    ASSERT_LT(reached, path.size()) << "bend " << bend << " was never reached";
    from = reached;
  }
  EXPECT_LT(eng::Distance(path.back(), posStart), 1e-4f);
  // 12 units per second: 0.2 units a frame, less only where it lands on a bend or home.
  int fullSteps = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    float step = eng::Distance(path[i], path[i - 1]);
    EXPECT_LE(step, 0.2f + 1e-4f) << "frame " << i;
    if (step > 0.2f - 1e-4f) ++fullSteps;
  }
  EXPECT_GE(fullSteps, static_cast<int>(path.size()) - static_cast<int>(line.size()) - 2);
  // Home: the rope is back and the line gone.
  EXPECT_TRUE(Find("Arm")->activeSelf());
  EXPECT_FALSE(Find("ShowLine")->activeSelf());
}

TEST_F(PullBackTest, LineEndsFollowTheWristAndTheArmRoot) {
  Load();
  GrabTarget(true);
  Idle(0.35f);  // the hand's turn back to its start heading moves the wrist after Update
  for (int i = 0; i < 20; ++i) {
    Idle(kFrame);
    auto& points = hand->handShow->positions;
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.back(), hand->posCotay->position());
    EXPECT_EQ(points.front(), hand->GocTay->position());
  }
}

TEST_F(PullBackTest, AnArmWithoutABendGoesStraightBack) {
  Load();
  Vec2 posStart = HandAt();
  std::vector<Vec3> line = GrabTarget(false);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(hand->posmoveve, posStart);
  std::vector<Vec2> path = RunPullBack();
  for (Vec2 p : path) EXPECT_NEAR(p.x, 0, 0.05f);  // the straight line x = 0
  EXPECT_LT(eng::Distance(path.back(), posStart), 1e-4f);
}

TEST_F(PullBackTest, FingerDownDuringThePullBackIsIgnored) {
  Load();
  GrabTarget(false);
  Hold({3, -3}, 0.3f);
  EXPECT_FALSE(hand->Block);
  EXPECT_TRUE(hand->move);
  EXPECT_EQ(hand->rdMe->velocity(), (Vec2{0, 0}));
  EXPECT_NEAR(HandAt().x, 0, 1e-4f);
}

TEST_F(PullBackTest, HomeWithTheTargetWinsOneSecondLater) {
  Load();
  GrabTarget(true);
  RunPullBack();
  EXPECT_TRUE(content->BlockLv);
  EXPECT_EQ(hand->target->parent(), hand->transform());
  int home = frame;
  while (!Find("WinMark")->activeSelf() && frame < home + 120) Idle(kFrame);
  EXPECT_NEAR(frame - home, 60, 1);
  EXPECT_FALSE(Find("LoseMark")->activeSelf());
}

TEST_F(PullBackTest, HomeWithGameOverLosesOneSecondLater) {
  Load();
  GrabTarget(false);
  hand->GameOver = true;  // as a collector short of its quota leaves it
  RunPullBack();
  int home = frame;
  while (!Find("LoseMark")->activeSelf() && frame < home + 120) Idle(kFrame);
  EXPECT_NEAR(frame - home, 60, 1);
  EXPECT_FALSE(Find("WinMark")->activeSelf());
}

}  // namespace
