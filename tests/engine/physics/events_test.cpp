/*
 * Builds small scenes, advances them frame by frame and checks which touch events the components
 * on the objects hear. Handlers append to vectors in order of arrival, and most checks compare a
 * whole vector, so a repeated, lost or swapped event fails like a wrong one. Overlaps are found
 * during a step, so a test places or changes its objects, steps, and then reads the logs. The two
 * table-driven tests build a fresh scene for each run and play each case in two physical set-ups
 * that must report the same events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The 2 by 2 zone is a trigger without a RigidBody; the 0.5 by 0.5 hand is a solid box on a
// dynamic body. Both sit at the origin, so they overlap from the start and the first step of a
// test raises the enter. With no gravity the hand stays there until a test moves it.
class Triggers : public PhysicsTest {
 protected:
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
  // Both objects already overlap here, yet creating them raises nothing.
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
  // No step comes before this check: switching the collider off must raise the exit at once. The
  // new enter below does need a step.
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  collider->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand"}));
}

TEST_F(Triggers, DeactivatingOrDestroyingTheObjectRaisesExit) {
  Steps(1);
  hand->SetActive(false);
  // Deactivating, like disabling, raises the exit without a step, while the destroyed object's
  // exit is read only after one.
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  hand->SetActive(true);
  Steps(1);
  scene.Destroy(hand);
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, LeavingByMotionRaisesExit) {
  Steps(1);
  // The zone ends at x = 1 and the hand's left edge lands at 4.75, so the next step finds them
  // apart.
  hand->transform()->SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, ChildColliderOfBodyReportsToBodyObjectToo) {
  // The finder has a collider but no RigidBody of its own, so its collider belongs to the body of
  // its parent, the hand. At x = 10 it is far outside the zone, which is why its own log has no
  // "enter:Zone".
  GameObject* finder = Box("Finder", {10, 0}, {0.5f, 0.5f}, hand);
  finder->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* finderLog = finder->AddComponent<TriggerLog>();
  GameObject* target = Box("target", {0, 0}, {0.5f, 0.5f});
  // Moved before the first step, so the target's starting place on top of the hand leaves no
  // event.
  target->transform()->SetPosition(finder->transform()->position());
  Steps(1);
  EXPECT_EQ(finderLog->log, (Log{"enter:target"}));
  // Both touches begin in the same step, and their order is not part of what is promised.
  EXPECT_THAT(handLog->log, ::testing::UnorderedElementsAre("enter:Zone", "enter:target"));
}

// Keeps copies of the collisions, so a test can read their normal and contacts after the callback
// has returned.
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
  // The gap to the wall is 2 units: the ball's right side is at 0.5, the wall's left side at 2.5.
  // The speed is set anew before each step, and the loop ends at the first enter or after 30
  // steps, so a missing event fails the assertion below and does not hang the test.
  for (int i = 0; i < 30 && log->enters.empty(); ++i) {
    body->SetVelocity({5, 0});
    Steps(1);
  }
  ASSERT_EQ(log->enters.size(), 1u);
  const Collision& c = log->enters[0];
  EXPECT_EQ(c.gameObject->name(), "Wall");
  EXPECT_NEAR(c.normal.x, -1, 1e-4);  // from the wall toward the ball
  ASSERT_FALSE(c.contacts.empty());
  // The contact lies on the wall's left face, 3 - 1 / 2 = 2.5; the tolerance leaves room for a
  // slight gap or overlap.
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
  world.collisionMatrix().SetCollides(8, 9, false);
  // Only the pair 8, 9 was switched off. The case 9, 8 shows that the order of the layers makes no
  // difference, and the last two that layer 8 still touches itself and others.
  for (Case c : {Case{8, 9, false}, Case{9, 8, false}, Case{8, 8, true}, Case{8, 0, true}}) {
    Scene s;
    PhysicsWorld& w = PhysicsWorld::Of(s);
    w.SetGravity({0, 0});
    // Each case has a world of its own, free of bodies from the case before, so the matrix set up
    // above has to be copied into it.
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
      // Set before each step, so that a mover that is not blocked surely passes the wall and a
      // blocked one keeps pressing against it.
      body->SetVelocity({10, 0});
      s.Frame(kFixedDeltaTime);
    }
    EXPECT_EQ(!log->enters.empty(), c.collides) << c.a << " vs " << c.b;
    // Being stopped must agree with the event: a blocked mover rests near x = 2, while one that
    // passes ends well beyond 2.1.
    EXPECT_EQ(mover->transform()->position().x < 2.1f, c.collides) << c.a << " vs " << c.b;
  }
}

TEST_F(Triggers, ShrunkToNothingTheZoneIsSilentlyGoneAndGrownBackItTouchesAgain) {
  LogCapture log;
  Steps(1);
  zone->transform()->SetLocalScale({0, 0, 0});
  Steps(1);
  // At this scale the zone is 0.002 wide, still too small to make a shape from, so no enter may
  // follow and no error may be logged.
  zone->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
  zone->transform()->SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand"}));
  EXPECT_TRUE(log.Errors().empty());

  // A shape too small at its full scale is still the content's fault.
  GameObject* dot = scene.CreateObject("Dot");
  dot->AddComponent<CircleCollider>()->SetRadius(0);
  Steps(1);
  // The list was empty just before, so this one message comes from the dot, whose radius is zero
  // at normal scale.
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
  GameObject* pickup = Box("target", {10.4f, 0}, {0.3f, 0.3f});
  pickup->GetComponent<BoxCollider>()->SetTrigger(true);
  Steps(1);
  for (int i = 0; i < 3; ++i) {
    // The collector covers x from 9.7 to 10.3. The pickup starts at 10.25 to 10.55 and its centre
    // goes to 10.3, 10.2 and 10.1, so the two overlap after each move and one enter is all there
    // may be.
    pickup->transform()->SetPosition({10.4f - 0.1f * (i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_EQ(collectorLog->log, (Log{"enter:target"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Static colliders share one Box2D body, and one moved by code gets its fixture made anew. Each
// case runs with a zone without a body and with the same zone on a static RigidBody of its own
// (whose moves keep Box2D's contacts): the hand must hear the same, and what the table says.
TEST(SharedStaticBody, TriggerEventsAreThoseOfAStaticBodyOfItsOwn) {
  struct Level {
    // Must stay above world, whose initializer uses it: members are initialized in the order they
    // are declared.
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    GameObject* zone = nullptr;
    GameObject* hand = nullptr;
    RigidBody* handBody = nullptr;
    TriggerLog* log = nullptr;
    void Steps(int n) {
      for (int i = 0; i < n; ++i) scene.Frame(kFixedDeltaTime);
    }
    void MoveZone(Vec2 to) { zone->transform()->SetPosition(Vec3(to)); }
    Collider* zoneCollider() { return zone->GetComponent<BoxCollider>(); }
  };
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the scene through the
    // Level they are given.
    void (*act)(Level&);
    Log want;
  };
  // Each expected list begins with "enter:Zone" because the loop below takes one step with the
  // hand inside the zone before it calls act.
  const Case cases[] = {
      {"stays", [](Level& l) { l.Steps(3); }, {"enter:Zone"}},
      {"the hand leaves",
       [](Level& l) {
         l.hand->transform()->SetPosition({5, 0, 0});
         l.Steps(1);
       },
       {"enter:Zone", "exit:Zone"}},
      {"the zone moves and still covers the hand",
       [](Level& l) {
         // The zone now spans x from -0.5 to 1.5 and the hand only -0.25 to 0.25, so the touch
         // never breaks; the second move keeps the hand covered too.
         l.MoveZone({0.5f, 0});
         l.Steps(2);
         l.MoveZone({0.4f, 0.2f});
         l.Steps(2);
       },
       {"enter:Zone"}},
      {"the zone moves off the hand",
       [](Level& l) {
         l.MoveZone({6, 0});
         l.Steps(2);
       },
       {"enter:Zone", "exit:Zone"}},
      {"the zone moves off and back before a step",
       [](Level& l) {
         l.MoveZone({6, 0});
         // Makes the world take in the far position without a step. Only where the zone is when
         // the step comes counts, so the trip away leaves no exit.
         l.world.SyncTransforms();
         l.MoveZone({0, 0});
         l.Steps(2);
       },
       {"enter:Zone"}},
      {"the zone moves, then is switched off and on",
       [](Level& l) {
         l.MoveZone({0.5f, 0});
         l.world.SyncTransforms();
         // The zone was moved but not stepped since, and the touch from before the move must still
         // get its exit.
         l.zoneCollider()->SetEnabled(false);
         l.Steps(1);
         l.zoneCollider()->SetEnabled(true);
         l.Steps(1);
       },
       {"enter:Zone", "exit:Zone", "enter:Zone"}},
      {"the zone moves, then is destroyed",
       [](Level& l) {
         l.MoveZone({0.5f, 0});
         l.world.SyncTransforms();
         l.scene.Destroy(l.zone);
         l.Steps(2);
       },
       {"enter:Zone", "exit:Zone"}},
      {"the zone is switched off and on",
       [](Level& l) {
         // Off and on with no step between still gives an exit and a new enter, unlike a move away
         // and back.
         l.zoneCollider()->SetEnabled(false);
         l.zoneCollider()->SetEnabled(true);
         l.Steps(1);
       },
       {"enter:Zone", "exit:Zone", "enter:Zone"}},
      // A layer the hand ignores ends no touch, but keeps the next one from starting.
      {"the zone's layer changes",
       [](Level& l) {
         l.world.collisionMatrix().SetCollides(5, 0, false);
         l.zone->SetLayer(5);
         l.Steps(2);
         // Leaving ends the old touch; on the return no enter follows, because layers 5 and 0 no
         // longer collide.
         l.hand->transform()->SetPosition({5, 0, 0});
         l.Steps(1);
         l.hand->transform()->SetPosition({0, 0, 0});
         l.Steps(2);
       },
       {"enter:Zone", "exit:Zone"}},
      // A sleeping body's contacts are not looked at: the touch ends once the hand wakes.
      {"the zone moves off a sleeping hand",
       [](Level& l) {
         l.Steps(60);
         // The case means nothing if the hand is still awake. A failure here leaves only this
         // lambda, and the loop's own check still runs.
         ASSERT_FALSE(BodyOf(*l.handBody)->IsAwake());
         l.MoveZone({6, 0});
         l.Steps(2);
         EXPECT_EQ(l.log->log.size(), 1u);
         // Enough to wake the hand, yet far too slow to carry it anywhere, so the exit comes from
         // the zone's earlier move.
         l.handBody->SetVelocity({0.01f, 0});
         l.Steps(1);
       },
       {"enter:Zone", "exit:Zone"}},
  };
  for (const Case& c : cases) {
    for (bool ownBody : {false, true}) {
      Level l;
      l.world.SetGravity({0, 0});
      l.zone = l.scene.CreateObject("Zone");
      auto* zone = l.zone->AddComponent<BoxCollider>();
      zone->SetSize({2, 2});
      zone->SetTrigger(true);
      if (ownBody) l.zone->AddComponent<RigidBody>()->SetBodyType(BodyType::Static);
      l.hand = l.scene.CreateObject("Hand");
      l.hand->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
      l.handBody = l.hand->AddComponent<RigidBody>();
      l.log = l.hand->AddComponent<TriggerLog>();
      l.Steps(1);
      c.act(l);
      EXPECT_EQ(l.log->log, c.want) << c.name << (ownBody ? ", on a body of its own" : "");
    }
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Writes every trigger and collision event it receives, both kinds in one list.
struct TouchLog : Component, TriggerHandler, CollisionHandler {
  void OnTriggerEnter(Collider& other) override { Note("enter:", other); }
  void OnTriggerExit(Collider& other) override { Note("exit:", other); }
  void OnCollisionEnter(const Collision& c) override { Note("hit:", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("off:", *c.collider); }
  void Note(const char* what, const Collider& other) {
    log.push_back(what + other.gameObject()->name());
  }
  std::vector<std::string> log;
};

// A kinematic body that no dynamic body can reach leaves Box2D's broad phase, and must be back
// before one could touch it. Each case runs with the saw free to leave and with a dynamic body
// riding beside it on a layer that touches nothing, which keeps it in: the hand must hear the
// same in both, what the table says, and end up in the same place.
TEST(KinematicBodyOutOfReach, EventsAndPushesAreThoseOfOneThatNeverLeaves) {
  constexpr int kRiderLayer = 7;
  struct Level {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    GameObject* saw = nullptr;
    // One case destroys the saw and goes on stepping, so Steps tests this reference before it
    // looks at the body.
    Ref<RigidBody> sawBody;
    GameObject* hand = nullptr;
    TouchLog* log = nullptr;
    bool wasOut = false;  // the saw's Box2D body was out of the broad phase after some step
    void Steps(int n) {
      for (int i = 0; i < n; ++i) {
        scene.Frame(kFixedDeltaTime);
        if (sawBody && BodyOf(*sawBody)) wasOut = wasOut || !BodyOf(*sawBody)->IsEnabled();
      }
    }
    void MoveSaw(Vec2 to) { saw->transform()->SetPosition(Vec3(to)); }
    // The saw moved by code from its x to x, a step for every `by`.
    void SlideSaw(float x, float by) {
      float from = saw->transform()->position().x;
      // Rounded to the nearest count, so a quotient just under a whole number loses no step: from
      // 10 to 0 by 0.5 is 20 steps. A distance under half of by gives no step and no move.
      int steps = static_cast<int>(std::lround(std::fabs(x - from) / by));
      for (int i = 1; i <= steps; ++i) {
        // Worked out from the start each time, so rounding errors do not add up and the last step
        // lands on x.
        MoveSaw({from + (x - from) * static_cast<float>(i) / static_cast<float>(steps), 0});
        Steps(1);
      }
    }
    Collider* sawCollider() { return saw->GetComponent<CircleCollider>(); }
  };
  struct Case {
    const char* name;
    bool solid;
    void (*act)(Level&);
    Log want;
  };
  const Case cases[] = {
      {"jumps onto the hand",
       false,
       [](Level& l) {
         // From 10 to 0 in a single move: the saw goes from out of reach to full overlap with no
         // step between in which to notice it coming.
         l.MoveSaw({0, 0});
         l.Steps(2);
       },
       {"enter:Saw"}},
      {"slides onto the hand, stays and slides off",
       false,
       [](Level& l) {
         l.SlideSaw(0, 0.5f);
         l.Steps(3);
         l.SlideSaw(10, 0.5f);
       },
       {"enter:Saw", "exit:Saw"}},
      {"is switched off and on on the hand",
       false,
       [](Level& l) {
         l.MoveSaw({0, 0});
         l.Steps(1);
         l.sawCollider()->SetEnabled(false);
         l.Steps(1);
         l.sawCollider()->SetEnabled(true);
         l.Steps(1);
       },
       {"enter:Saw", "exit:Saw", "enter:Saw"}},
      {"is destroyed on the hand",
       false,
       [](Level& l) {
         l.MoveSaw({0, 0});
         l.Steps(1);
         l.scene.Destroy(l.saw);
         l.Steps(2);
       },
       {"enter:Saw", "exit:Saw"}},
      {"comes on a layer the hand ignores",
       false,
       [](Level& l) {
         // Coming back within reach must not get round the collision matrix, so the hand hears
         // nothing.
         l.world.collisionMatrix().SetCollides(5, 0, false);
         l.saw->SetLayer(5);
         l.MoveSaw({0, 0});
         l.Steps(2);
       },
       {}},
      {"is sent across the hand with a velocity",
       false,
       [](Level& l) {
         l.sawBody->SetVelocity({-10, 0});
         l.Steps(60);
         // Proves that the saw crossed: it clears the hand once its centre is 0.5 + 0.25 = 0.75 to
         // the left.
         EXPECT_LT(l.saw->transform()->position().x, -1);
       },
       {"enter:Saw", "exit:Saw"}},
      {"slides into the hand, pushes it and slides back",
       true,
       [](Level& l) {
         l.SlideSaw(-2, 0.25f);
         l.SlideSaw(10, 0.25f);
         // The saw's centre went as far as -2, so a hand that was really pushed lies to the left
         // of that and stays there when the saw slides back.
         EXPECT_LT(l.hand->transform()->position().x, -2);
       },
       {"hit:Saw", "off:Saw"}},
      // Fast enough to cross the saw in a step or two: it must be back before the hand comes.
      {"stands still while the hand runs into it",
       true,
       [](Level& l) {
         for (int i = 0; i < 30; ++i) {
           l.hand->GetComponent<RigidBody>()->SetVelocity({40, 0});
           l.Steps(1);
         }
         // The saw's left side is at 9.5 and the hand reaches 0.25 ahead of its centre, so a hand
         // beyond 9.25 would have sunk into the saw or passed it.
         EXPECT_LT(l.hand->transform()->position().x, 9.25f);
       },
       {"hit:Saw"}},
  };
  for (const Case& c : cases) {
    Vec3 handEnds[2];
    for (bool ridden : {false, true}) {
      // Names the case and the run in failures raised inside act as well, which know neither.
      SCOPED_TRACE(std::string(c.name) + (ridden ? ", kept in by a rider" : ""));
      Level l;
      l.world.SetGravity({0, 0});
      // Done in both runs and before the rider exists, so the rider is the only difference between
      // the two worlds.
      for (int layer = 0; layer < kLayerCount; ++layer) {
        l.world.collisionMatrix().SetCollides(kRiderLayer, layer, false);
      }
      l.saw = l.scene.CreateObject("Saw");
      l.saw->transform()->SetPosition({10, 0, 0});
      auto* blade = l.saw->AddComponent<CircleCollider>();
      blade->SetRadius(0.5f);
      blade->SetTrigger(!c.solid);
      l.sawBody = l.saw->AddComponent<RigidBody>();
      l.sawBody->SetBodyType(BodyType::Kinematic);
      if (ridden) {
        GameObject* rider = l.scene.CreateObject("Rider", l.saw);
        rider->SetLayer(kRiderLayer);
        rider->AddComponent<CircleCollider>()->SetRadius(0.1f);
        rider->AddComponent<RigidBody>()->SetGravityScale(0);
      }
      l.hand = l.scene.CreateObject("Hand");
      l.hand->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
      // Keeps the box from turning when it is hit off centre, so its half width of 0.25 along x
      // holds throughout.
      l.hand->AddComponent<RigidBody>()->SetFixedRotation(true);
      l.log = l.hand->AddComponent<TouchLog>();
      // Lets the saw leave the broad phase before the queries below and before act begins.
      l.Steps(1);
      // Out of the broad phase, the saw is still there for every query.
      EXPECT_EQ(l.world.Linecast({10, -2}, {10, 2}).value_or(RaycastHit{}).collider, blade);
      std::vector<Collider*> near = l.world.CollidersInBox({9, -1}, {11, 1});
      EXPECT_NE(std::find(near.begin(), near.end(), blade), near.end());
      c.act(l);
      EXPECT_EQ(l.log->log, c.want);
      // Guards the comparison itself: the free saw must have been out at some point and the ridden
      // one never, or both runs would have tested the same thing.
      EXPECT_EQ(l.wasOut, !ridden);
      handEnds[ridden ? 1 : 0] = l.hand->transform()->position();
    }
    // Compared exactly, with no tolerance: leaving the broad phase and coming back may not change
    // the hand's motion by even a rounding error.
    EXPECT_EQ(handEnds[0].x, handEnds[1].x) << c.name;
    EXPECT_EQ(handEnds[0].y, handEnds[1].y) << c.name;
  }
}

}  // namespace
}  // namespace eng
