/*
 * Steps a glider from x 0 to x 2 and checks its position at chosen times. It waits 0.5 s and
 * glides for 1 s, so a single glide ends at 1.5 s; a loop then starts over, while a single glide
 * stops the listed skeleton.
 */
#include "traps/moving/move_obj.h"

#include "tests/traps/moving/moving_fixture.h"

namespace {

class MoveObjTest : public MovingHazardTest {
 protected:
  MoveObj* Glider(bool loop) {
    eng::GameObject* o = scene.CreateObject("Glider");
    glider = o->transform();
    auto* move = o->AddComponent<MoveObj>();
    move->loop = loop;
    move->pos1 = Point("Start", {0, 0, 0});
    move->pos2 = Point("End", {2, 0, 0});
    move->duration = 1;
    move->delay = 0.5f;
    eng::GameObject* s = scene.CreateObject("Skeleton");
    skeleton = s->AddComponent<eng::SkeletonGraphic>();
    // The empty second entry checks that a missing skeleton in the list is tolerated.
    move->listAnimStopWhenPassToTarget = {skeleton, eng::Ref<eng::SkeletonGraphic>()};
    return move;
  }

  eng::Transform* glider = nullptr;
  eng::SkeletonGraphic* skeleton = nullptr;
};

TEST_F(MoveObjTest, GlidesLinearlyAfterItsDelay) {
  Glider(false);
  Run(0.5f);
  EXPECT_FLOAT_EQ(glider->position().x, 0);
  Run(0.5f);
  EXPECT_NEAR(glider->position().x, 1, 0.05f);  // halfway at half the time: no easing
}

TEST_F(MoveObjTest, ALoopStartsOverFromTheStartForever) {
  Glider(true);
  // 1.55 s is 0.05 s into the second round, at about x 0.1. One second later it is there again, so
  // the 0.5 s delay is not repeated between rounds.
  Run(1.55f);
  EXPECT_LT(glider->position().x, 0.2f);  // back at the start and off again
  Run(1.0f);
  EXPECT_LT(glider->position().x, 0.2f);
  EXPECT_EQ(skeleton->timeScale, 1);
}

TEST_F(MoveObjTest, OneGlideEndsAtTheEndAndFreezesTheListedAnimations) {
  Glider(false);
  Run(1.6f);
  EXPECT_FLOAT_EQ(glider->position().x, 2);
  EXPECT_EQ(skeleton->timeScale, 0);
  Run(1.0f);
  EXPECT_FLOAT_EQ(glider->position().x, 2);
}

TEST_F(MoveObjTest, ResetPosPutsItAtTheStartAtOnce) {
  MoveObj* move = Glider(false);
  glider->SetPosition({5, 5, 0});
  move->ResetPos();
  EXPECT_FLOAT_EQ(glider->position().x, 0);
  EXPECT_FLOAT_EQ(glider->position().y, 0);
}

}  // namespace
