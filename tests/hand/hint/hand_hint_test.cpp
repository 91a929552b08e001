/*
 * Checks how a handHint fills the LineRenderer on its own object, either from child points already
 * in the scene or from a pull-back line passed to AddLine. The fixture builds the object, its line
 * and a target; each test then adds the hint and runs one frame before reading the line or calling
 * AddLine.
 */
#include "hand/hint/hand_hint.h"

#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/scene/scene.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 1.0f / 60;

class HandHintTest : public ::testing::Test {
 protected:
  HandHintTest() {
    hintObject = scene.CreateObject("Hint");
    line = hintObject->AddComponent<eng::LineRenderer>();
    target = scene.CreateObject("target");
    target->transform()->SetPosition({2, 3, 0});
  }
  handHint* AddHint(bool recorded) {
    auto* hint = hintObject->AddComponent<handHint>();
    hint->CheckHint = recorded;
    hint->PosTarGet = target->transform();
    return hint;
  }

  eng::Scene scene;
  eng::GameObject* hintObject;
  eng::LineRenderer* line;
  eng::GameObject* target;
};

TEST_F(HandHintTest, RecordedPathIsDrawnFromTheChildPointsBehindTheLevel) {
  const Vec3 points[] = {{2, 3, 0}, {1, 1, 0}, {0, -4, 0}};
  for (Vec3 p : points) scene.CreateObject("P", hintObject)->transform()->SetPosition(p);
  AddHint(true);
  scene.Frame(kFrame);
  ASSERT_EQ(line->positions.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line->positions[i], points[i]) << i;
  EXPECT_EQ(line->sortingOrder, -4);
  EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
}

TEST_F(HandHintTest, RecordedPathWithoutChildrenIsEmpty) {
  // Leftover points give the check its meaning: an untouched line would be empty even if the hint
  // cleared nothing.
  line->positions = {{1, 1, 0}, {2, 2, 0}};
  AddHint(true);
  scene.Frame(kFrame);
  EXPECT_TRUE(line->positions.empty());
}

TEST_F(HandHintTest, AddLineReversesThePullBackLineAndStartsAtTheTarget) {
  handHint* hint = AddHint(false);
  // Must run before the target moves: the expected first point is where it stands now, (2, 3), not
  // (9, 9).
  scene.Frame(kFrame);
  // By the time the line is handed over the target sits in the hand, far from where it was.
  target->transform()->SetPosition({9, 9, 0});
  eng::LineRenderer pullBack;
  // Once reversed, the end at (2.1, 3.2) gives way to the target's (2, 3), and the z of 0.5
  // becomes 0.
  pullBack.positions = {{0, -5, 0}, {-1, 0, 0.5f}, {1, 2, 0}, {2.1f, 3.2f, 0}};
  hint->AddLine(pullBack);

  const Vec3 expected[] = {{2, 3, 0}, {1, 2, 0}, {-1, 0, 0}, {0, -5, 0}};
  ASSERT_EQ(line->positions.size(), 4u);
  ASSERT_EQ(hintObject->children().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(line->positions[i], expected[i]) << i;
    EXPECT_EQ(hintObject->children()[i]->transform()->position(), expected[i]) << i;
  }
}

}  // namespace
