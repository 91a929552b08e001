/*
 * Checks which trigger and collision events reach which objects, and when. Logging components
 * record the events, the tests step the scene or change an object, and then compare the log, so
 * that a missing or repeated event fails. The Triggers fixture starts with a hand already inside a
 * zone, so the first step raises an enter on both sides. Disabling a collider or deactivating its
 * object must raise the exit at once, while a new enter is looked for after a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/io/log_capture.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

// Writes "enter:Other" / "exit:Other" for every trigger event it receives.
struct TriggerLog : Component, TriggerHandler {
  void OnTriggerEnter(Collider& other) override {
    log.push_back("enter:" + other.gameObject()->name());
  }
  void OnTriggerExit(Collider& other) override {
    log.push_back("exit:" + other.gameObject()->name());
  }
  std::vector<std::string> log;
};
using Log = std::vector<std::string>;

class Triggers : public PhysicsTest {
 protected:
  // The zone reaches from -1 to 1 on both axes and the hand from -0.25 to 0.25, so they overlap
  // from the start. The zone is the trigger and has no body; the hand is solid and has one.
  Triggers() {
    zone = Box("Zone", {0, 0}, {2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    zoneLog = zone->AddComponent<TriggerLog>();
    hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
    Body(hand)->SetGravityScale(0);
    handLog = hand->AddComponent<TriggerLog>();
    collider = hand->GetComponent<BoxCollider>();
  }
  GameObject* zone;
  GameObject* hand;
  BoxCollider* collider;
  TriggerLog* zoneLog;
  TriggerLog* handLog;
};

TEST_F(Triggers, EnterAfterStepOnBothSides) {
  EXPECT_TRUE(zoneLog->log.empty());  // nothing before the step
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand"}));
  EXPECT_EQ(handLog->log, (Log{"enter:Zone"}));
  Steps(3);
  EXPECT_EQ(zoneLog->log.size(), 1u);  // no repeats while it stays
}

TEST_F(Triggers, DisablingRaisesExitAndEnablingRaisesNewEnter) {
  Steps(1);
  collider->SetEnabled(false);
  // No step has run since the collider was disabled, so the exit must come from SetEnabled itself.
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  collider->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand"}));
}

TEST_F(Triggers, DeactivatingOrDestroyingTheObjectRaisesExit) {
  Steps(1);
  hand->SetActive(false);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  hand->SetActive(true);
  Steps(1);
  scene.Destroy(hand);
  Steps(1);
  // The log reads the other object's name, so the exit of a destroyed hand has to be raised while
  // that object still exists.
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, LeavingByMotionRaisesExit) {
  Steps(1);
  // The hand now starts at 4.75, well clear of the zone's edge at 1.
  hand->transform()->SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, ChildColliderOfBodyReportsToBodyObjectToo) {
  GameObject* finder = Box("Finder", {10, 0}, {0.5f, 0.5f}, hand);
  finder->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* finderLog = finder->AddComponent<TriggerLog>();
  GameObject* target = Box("target", {0, 0}, {0.5f, 0.5f});
  // Box put the target on top of the hand; moving it before the first step keeps it from touching
  // the hand or the zone.
  target->transform()->SetPosition(finder->transform()->position());
  Steps(1);
  EXPECT_EQ(finderLog->log, (Log{"enter:target"}));
  // The hand gets its own contact and its child's. Both begin in the same step, and their order is
  // not part of the check.
  EXPECT_THAT(handLog->log, ::testing::UnorderedElementsAre("enter:Zone", "enter:target"));
}

// Keeps copies of the events, so the tests can look at them after the step that raised them.
struct CollisionLog : Component, CollisionHandler {
  void OnCollisionEnter(const Collision& c) override { enters.push_back(c); }
  void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
  std::vector<Collision> enters;
  std::vector<Collision> exits;
};

TEST_F(PhysicsTest, CollisionEnterCarriesContactPointsAndNormal) {
  GameObject* ball = Box("Ball", {0, 0}, {1, 1});
  RigidBody* body = Body(ball);
  body->SetGravityScale(0);
  auto* log = ball->AddComponent<CollisionLog>();
  Box("Wall", {3, 0}, {1, 4});
  // Stops at the first contact, with 30 steps as the limit if none comes.
  for (int i = 0; i < 30 && log->enters.empty(); ++i) {
    body->SetVelocity({5, 0});
    Steps(1);
  }
  // An ASSERT, because the first element is read right below.
  ASSERT_EQ(log->enters.size(), 1u);
  const Collision& c = log->enters[0];
  EXPECT_EQ(c.gameObject->name(), "Wall");
  EXPECT_NEAR(c.normal.x, -1, 1e-4);  // from the wall toward the ball
  ASSERT_FALSE(c.contacts.empty());
  // The wall's near face is at 3 - 0.5 = 2.5.
  EXPECT_NEAR(c.contacts[0].point.x, 2.5f, 0.05f);
  body->SetVelocity({-5, 0});
  Steps(5);
  EXPECT_EQ(log->exits.size(), 1u);
}

TEST_F(PhysicsTest, CollisionMatrixDecidesWhichLayersTouch) {
  struct Case {
    int a, b;
    bool collides;
  };
  // Set for (8, 9) alone; the case (9, 8) checks that the order of the layers does not matter.
  world.collisionMatrix().SetCollides(8, 9, false);
  for (Case c : {Case{8, 9, false}, Case{9, 8, false}, Case{8, 8, true}, Case{8, 0, true}}) {
    Scene s;
    PhysicsWorld& w = PhysicsWorld::Of(s);
    w.SetGravity({0, 0});
    // Each case has a scene and a world of its own, so the matrix under test must be copied over.
    w.collisionMatrix() = world.collisionMatrix();
    GameObject* mover = s.CreateObject("Mover");
    mover->SetLayer(c.a);
    mover->AddComponent<BoxCollider>();
    auto* body = mover->AddComponent<RigidBody>();
    auto* log = mover->AddComponent<CollisionLog>();
    GameObject* wall = s.CreateObject("Wall");
    wall->SetLayer(c.b);
    wall->transform()->SetPosition({3, 0, 0});
    wall->AddComponent<BoxCollider>();
    for (int i = 0; i < 50; ++i) {
      body->SetVelocity({10, 0});
      s.Frame(kFixedDeltaTime);
    }
    EXPECT_EQ(!log->enters.empty(), c.collides) << c.a << " vs " << c.b;
    // Position is checked besides events, to catch a pair that raises no event but still blocks,
    // or the reverse. A mover that passes must get beyond 2.1, while a blocked one stays short of
    // the wall centred at 3.
    EXPECT_EQ(mover->transform()->position().x < 2.1f, c.collides) << c.a << " vs " << c.b;
  }
}

TEST_F(Triggers, ShrunkToNothingTheZoneIsSilentlyGoneAndGrownBackItTouchesAgain) {
  LogCapture log;
  Steps(1);
  zone->transform()->SetLocalScale({0, 0, 0});
  Steps(1);
  // The zone is now 2 * 0.001 = 0.002 wide, still too small for a shape, so no enter and no error
  // may follow.
  zone->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  zone->transform()->SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand"}));
  EXPECT_TRUE(log.Errors().empty());

  // A shape too small at its full scale is still the content's fault.
  GameObject* dot = scene.CreateObject("Dot");
  // Here the scale is 1 and the radius itself is 0, so an error naming the object is expected.
  dot->AddComponent<CircleCollider>()->SetRadius(0);
  Steps(1);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"Dot: Collider: the circle's radius is too small"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A static trigger moved by code while it overlaps a body's child trigger stays one contact.
TEST_F(Triggers, MovingAnOverlappingStaticTriggerRaisesNoSecondEnter) {
  GameObject* collector = Box("Collector", {10, 0}, {0.6f, 0.6f}, hand);
  collector->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* collectorLog = collector->AddComponent<TriggerLog>();
  // The pickup's left edge is at 10.25 and the collector's right edge at 10.3, so they overlap at
  // first. The moves to 10.3, 10.2 and 10.1 keep them overlapping, so neither an exit nor a second
  // enter is due.
  GameObject* pickup = Box("target", {10.4f, 0}, {0.3f, 0.3f});
  pickup->GetComponent<BoxCollider>()->SetTrigger(true);
  Steps(1);
  for (int i = 0; i < 3; ++i) {
    pickup->transform()->SetPosition({10.4f - 0.1f * (i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_EQ(collectorLog->log, (Log{"enter:target"}));
}

}  // namespace
}  // namespace eng
