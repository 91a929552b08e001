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
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand", "enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, LeavingByMotionRaisesExit) {
  Steps(1);
  hand->transform()->SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->log, (Log{"enter:Hand", "exit:Hand"}));
}

TEST_F(Triggers, ChildColliderOfBodyReportsToBodyObjectToo) {
  GameObject* finder = Box("Finder", {10, 0}, {0.5f, 0.5f}, hand);
  finder->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* finderLog = finder->AddComponent<TriggerLog>();
  GameObject* target = Box("target", {0, 0}, {0.5f, 0.5f});
  target->transform()->SetPosition(finder->transform()->position());
  Steps(1);
  EXPECT_EQ(finderLog->log, (Log{"enter:target"}));
  EXPECT_THAT(handLog->log, ::testing::UnorderedElementsAre("enter:Zone", "enter:target"));
}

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
  for (int i = 0; i < 30 && log->enters.empty(); ++i) {
    body->SetVelocity({5, 0});
    Steps(1);
  }
  ASSERT_EQ(log->enters.size(), 1u);
  const Collision& c = log->enters[0];
  EXPECT_EQ(c.gameObject->name(), "Wall");
  EXPECT_NEAR(c.normal.x, -1, 1e-4);  // from the wall toward the ball
  ASSERT_FALSE(c.contacts.empty());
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
  for (Case c : {Case{8, 9, false}, Case{9, 8, false}, Case{8, 8, true}, Case{8, 0, true}}) {
    Scene s;
    PhysicsWorld& w = PhysicsWorld::Of(s);
    w.SetGravity({0, 0});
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
    EXPECT_EQ(mover->transform()->position().x < 2.1f, c.collides) << c.a << " vs " << c.b;
  }
}

TEST_F(Triggers, ShrunkToNothingTheZoneIsSilentlyGoneAndGrownBackItTouchesAgain) {
  LogCapture log;
  Steps(1);
  zone->transform()->SetLocalScale({0, 0, 0});
  Steps(1);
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
    void (*act)(Level&);
    Log want;
  };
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
         l.world.SyncTransforms();
         l.MoveZone({0, 0});
         l.Steps(2);
       },
       {"enter:Zone"}},
      {"the zone moves, then is switched off and on",
       [](Level& l) {
         l.MoveZone({0.5f, 0});
         l.world.SyncTransforms();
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
         ASSERT_FALSE(BodyOf(*l.handBody)->IsAwake());
         l.MoveZone({6, 0});
         l.Steps(2);
         EXPECT_EQ(l.log->log.size(), 1u);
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
