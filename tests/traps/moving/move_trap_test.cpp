/*
 * Drives a hazard that shuttles its first child between two points, and checks travel, pauses,
 * light, mirroring and spin. A run begins with the pause, then heads for pos2; on arrival the
 * heading flips and the next pause starts. The tests step the scene to moments on either side of
 * these changes and read the trap's state there.
 */
#include "traps/moving/move_trap.h"

#include "tests/traps/moving/moving_fixture.h"

namespace {

class MoveTrapTest : public MovingHazardTest {
 protected:
  MoveTrap* Shuttle(float speed, float pause) {
    eng::GameObject* o = scene.CreateObject("Shuttle");
    body = scene.CreateObject("Body", o);
    picture = scene.CreateObject("Picture", body);
    // A scale other than 1 shows that mirroring flips the sign and keeps the size: 0.8 becomes
    // -0.8.
    picture->transform()->SetLocalScale({0.8f, 0.8f, 1});
    light = scene.CreateObject("Light", body, false);
    auto* trap = o->AddComponent<MoveTrap>();
    trap->pos1 = Point("From", {0, 0, 0});
    trap->pos2 = Point("To", {1, 0, 0});
    trap->speed = speed;
    trap->timeDelay = pause;
    // One picture serves for both the spin and the mirroring, so a test switches on just the flag
    // it needs.
    trap->trapRotate = picture;
    trap->objectScale = picture;
    trap->traffiLight = light;
    return trap;
  }
  float Spin() const { return picture->transform()->localEulerAngles().z; }

  eng::GameObject* body = nullptr;
  eng::GameObject* picture = nullptr;
  eng::GameObject* light = nullptr;
};

TEST_F(MoveTrapTest, TravelsToTheFarEndFirstStopsMirrorsWaitsAndComesBack) {
  MoveTrap* trap = Shuttle(2, 0.5f);
  trap->contacScale = true;
  Run(0.45f);
  EXPECT_FALSE(light->activeSelf());  // still waiting to set off
  EXPECT_FALSE(trap->trapMove);
  Run(0.1f);
  EXPECT_TRUE(light->activeSelf());
  EXPECT_EQ(trap->trapMove.get(), body);  // the first child, taken at departure
  EXPECT_EQ(trap->dir, 1);
  // It leaves at about 0.5 s and needs 0.5 s for 1 unit at speed 2, so at 1.15 s it stands in the
  // pause at the far end.
  Run(0.6f);
  // 0.5 units in 1/60 s steps of 1/30 unit: the last step lands exactly on the end.
  EXPECT_FLOAT_EQ(body->transform()->position().x, 1);
  EXPECT_FALSE(trap->contacMove);
  EXPECT_FALSE(light->activeSelf());
  EXPECT_EQ(trap->dir, -1);
  EXPECT_EQ(trap->target.get(), trap->pos1.get());
  EXPECT_FLOAT_EQ(picture->transform()->localScale().x, -0.8f);
  // This makes 1.45 s, just short of the end of the pause at about 1.5 s; the next 0.15 s carry it
  // past that.
  Run(0.3f);
  EXPECT_FLOAT_EQ(body->transform()->position().x, 1);  // waits at the end
  Run(0.15f);
  EXPECT_TRUE(light->activeSelf());
  EXPECT_LT(body->transform()->position().x, 1);
}

TEST_F(MoveTrapTest, AStepLongerThanTheWayLeftEndsOnTheTargetAndTurnsThatFrame) {
  // One frame at speed 100 is about 1.67 units, more than the whole way of 1 unit.
  MoveTrap* trap = Shuttle(100, 0.1f);
  Run(0.1f);
  scene.Frame(kFrame);
  EXPECT_FLOAT_EQ(body->transform()->position().x, 1);
  EXPECT_EQ(trap->dir, -1);
  EXPECT_FALSE(trap->contacMove);
}

TEST_F(MoveTrapTest, WithoutTravelItStillSpinsTheWayOfItsFirstHeading) {
  MoveTrap* trap = Shuttle(1, 0);
  trap->contacMove = false;
  trap->contacRotate = true;
  // Set by hand, because the child is otherwise picked up at departure and this trap does not
  // depart.
  trap->trapMove = body;
  Run(0.1f);
  EXPECT_NEAR(Spin(), 25, 0.5f);  // 0.1 s x speed 1 x 250 degrees
  EXPECT_FLOAT_EQ(body->transform()->position().x, 0);
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(MoveTrapTest, TheSpinTurnsRoundWithTheHeading) {
  MoveTrap* trap = Shuttle(0.5f, 0.2f);
  trap->contacRotate = true;
  // Past the 0.2 s pause and early in a 2 s crossing, so no turn at an end disturbs the
  // comparison.
  Run(0.3f);
  float before = Spin();
  scene.Frame(kFrame);
  EXPECT_GT(Spin(), before);
  trap->Reverse();
  before = Spin();
  scene.Frame(kFrame);
  EXPECT_LT(Spin(), before);
}

// The object has no child to take as the moving part, so even the spin that is switched on must
// leave it alone.
TEST_F(MoveTrapTest, WithNothingToMoveItDoesNothing) {
  eng::GameObject* o = scene.CreateObject("Empty");
  auto* trap = o->AddComponent<MoveTrap>();
  trap->pos1 = Point("From", {0, 0, 0});
  trap->pos2 = Point("To", {1, 0, 0});
  trap->speed = 1;
  trap->contacRotate = true;
  Run(0.5f);
  EXPECT_FALSE(trap->trapMove);
  EXPECT_EQ(o->transform()->localEulerAngles().z, 0);
}

}  // namespace
