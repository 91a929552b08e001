#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, SteeredBodyIsStoppedByStaticWall) {
  GameObject* hand = Box("Hand", {0, 0}, {1, 1});
  RigidBody* body = Body(hand);
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  Box("Wall", {3, 0}, {1, 10});
  for (int i = 0; i < 100; ++i) {
    body->SetVelocity({20, 0});  // steered every step, as the hand is
    Steps(1);
  }
  // Contact puts the hand's centre at 2.0: the face at 2.5 less half the hand's width.
  float x = hand->transform()->position().x;
  EXPECT_LT(x, 2.0f);  // never inside the wall (its face is at 2.5, the hand is 1 wide)
  EXPECT_GT(x, 1.9f);  // but pushed up against it
  EXPECT_NEAR(hand->transform()->position().y, 0, 1e-3);
}

TEST_F(Bodies, GravityPullsDynamicBodiesAndItsScaleCounts) {
  world.SetGravity({0, -10});
  GameObject* falling = Box("Falling", {0, 0}, {1, 1});
  Body(falling);
  GameObject* floating = Box("Floating", {5, 0}, {1, 1});
  Body(floating)->SetGravityScale(0);
  Steps(25);
  EXPECT_LT(falling->transform()->position().y, -1.0f);
  EXPECT_FLOAT_EQ(floating->transform()->position().y, 0);
}

TEST_F(Bodies, TransformMovedByCodeMovesBodyAndStaticCollider) {
  GameObject* wall = Box("Wall", {0, 0}, {1, 1});
  wall->transform()->SetPosition({10, 0, 0});
  world.SyncTransforms();
  EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
  ASSERT_NE(world.OverlapPoint({10, 0}), nullptr);

  GameObject* mover = Box("Mover", {0, 5}, {1, 1});
  RigidBody* body = Body(mover, BodyType::Kinematic);
  mover->transform()->SetPosition({-4, 5, 0});
  Steps(1);
  EXPECT_NEAR(BodyOf(*body)->GetPosition().x, -4, 1e-5);
}

// A body placed by code is left where the code put it, to the bit; one the step moves has
// its new placement read back, whether or not code placed it in the same frame.
TEST_F(Bodies, PlacementPushedByCodeStandsUnlessTheStepMovesTheBody) {
  struct Case {
    const char* name;
    BodyType type;
    Vec2 velocity;
    bool stepMoves;
  };
  const Case cases[] = {
      {"kinematic, still", BodyType::Kinematic, {0, 0}, false},
      {"dynamic, still", BodyType::Dynamic, {0, 0}, false},
      {"kinematic, moving", BodyType::Kinematic, {3, 0}, true},
      {"dynamic, moving", BodyType::Dynamic, {3, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Box("Mover", {0, 0}, {1, 1});
    RigidBody* body = Body(o, c.type);
    Steps(1);
    const Vec3 placed{1.25f, 2.5f, 0};
    o->transform()->SetPosition(placed);
    o->transform()->SetLocalEulerAngles({0, 0, 30});
    const Quat turned = o->transform()->rotation();
    body->SetVelocity(c.velocity);
    Steps(2);
    const Vec3 at = o->transform()->position();
    EXPECT_EQ(at.x, BodyOf(*body)->GetPosition().x);
    EXPECT_EQ(at.y, BodyOf(*body)->GetPosition().y);
    if (c.stepMoves) {
      EXPECT_GT(at.x, placed.x);
    } else {
      EXPECT_EQ(at.x, placed.x);
      EXPECT_EQ(at.y, placed.y);
      EXPECT_EQ(o->transform()->rotation().z, turned.z);
      EXPECT_EQ(o->transform()->rotation().w, turned.w);
    }
    scene.DestroyImmediate(o);
  }
}

// A collider on its body's own object moving every frame: it follows that body as long as the
// body is there, and becomes a static collider where it stands once the body goes.
TEST_F(Bodies, MovingColliderOnItsBodysObjectFollowsTheBodyComingAndGoing) {
  enum class Change { None, BodyOnParent, BodyDisabled, BodyDestroyed };
  struct Case {
    const char* name;
    Change change;
    bool keepsBody;
  };
  const Case cases[] = {
      {"nothing else", Change::None, true},
      {"a body on its parent", Change::BodyOnParent, true},
      {"its body disabled", Change::BodyDisabled, false},
      {"its body destroyed", Change::BodyDestroyed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* saw = Box("Saw", {0, 0}, {1, 1}, parent);
    RigidBody* body = Body(saw, BodyType::Kinematic);
    auto* collider = saw->GetComponent<BoxCollider>();
    Steps(1);
    saw->transform()->SetPosition({3, 0, 0});
    Steps(1);
    switch (c.change) {
      case Change::None:
        break;
      case Change::BodyOnParent:
        Body(parent, BodyType::Kinematic);
        break;
      case Change::BodyDisabled:
        body->SetEnabled(false);
        break;
      case Change::BodyDestroyed:
        scene.Destroy(body);  // gone at the end of the frame; no longer its owner meanwhile
        break;
    }
    saw->transform()->SetPosition({6, 0, 0});
    world.SyncTransforms();
    EXPECT_EQ(collider->attachedRigidbody(), c.keepsBody ? body : nullptr);
    EXPECT_EQ(world.OverlapPoint({6, 0}), collider);
    EXPECT_EQ(world.OverlapPoint({3, 0}), nullptr);
    scene.DestroyImmediate(parent);
  }
}

TEST_F(Bodies, ColliderReparentedUnderBodyMovesWithItAndReportsThroughIt) {
  struct Recorder : Component, CollisionHandler {
    void OnCollisionEnter(const Collision& c) override { hits.push_back(c.gameObject->name()); }
    std::vector<std::string> hits;
  };
  GameObject* carrier = scene.CreateObject("Carrier");
  RigidBody* body = Body(carrier);
  body->SetGravityScale(0);
  auto* recorder = carrier->AddComponent<Recorder>();
  GameObject* part = Box("Part", {0, 0}, {1, 1});  // static on its own for now
  Box("Wall", {4, 0}, {1, 4});
  Steps(1);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

  part->SetParent(carrier);
  // The step lets the collider find its new body; before it, the part was static.
  Steps(1);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), body);
  for (int i = 0; i < 60; ++i) {
    body->SetVelocity({5, 0});
    Steps(1);
  }
  // The wall's face is at 4 - 0.5 = 3.5, so the part, 1 wide, stops with its centre near 3.
  EXPECT_GT(part->transform()->position().x, 2.0f);  // carried
  EXPECT_LT(part->transform()->position().x, 3.0f);  // and stopped by the wall
  // The carrier has no collider of its own, so this one entry comes from the child's contact.
  EXPECT_EQ(recorder->hits, (std::vector<std::string>{"Wall"}));
}

TEST_F(Bodies, WorldScaleScalesShapes) {
  GameObject* parent = scene.CreateObject("Scaled");
  parent->transform()->SetLocalScale({3, 3, 1});
  Box("Box", {0, 0}, {1, 1}, parent);
  // Scaled by 3 the unit box reaches 1.5 from its centre: 1.4 is inside and 1.6 outside. Back at
  // scale 1 it reaches 0.5, so 1.0 is outside.
  EXPECT_NE(world.OverlapPoint({1.4f, 0}), nullptr);
  EXPECT_EQ(world.OverlapPoint({1.6f, 0}), nullptr);
  parent->transform()->SetLocalScale({1, 1, 1});
  world.SyncTransforms();
  EXPECT_EQ(world.OverlapPoint({1.0f, 0}), nullptr);
}

TEST_F(Bodies, UnusableShapeIsReportedAndSkipped) {
  GameObject* o = scene.CreateObject("Flat");
  auto* poly = o->AddComponent<PolygonCollider>();
  poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  Steps(1);
  EXPECT_FALSE(poly->hasFixture());
  poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  Steps(1);
  EXPECT_TRUE(poly->hasFixture());
}

}  // namespace
}  // namespace eng
