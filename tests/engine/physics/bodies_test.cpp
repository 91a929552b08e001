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
  Steps(1);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), body);
  for (int i = 0; i < 60; ++i) {
    body->SetVelocity({5, 0});
    Steps(1);
  }
  EXPECT_GT(part->transform()->position().x, 2.0f);  // carried
  EXPECT_LT(part->transform()->position().x, 3.0f);  // and stopped by the wall
  EXPECT_EQ(recorder->hits, (std::vector<std::string>{"Wall"}));
}

TEST_F(Bodies, WorldScaleScalesShapes) {
  GameObject* parent = scene.CreateObject("Scaled");
  parent->transform()->SetLocalScale({3, 3, 1});
  Box("Box", {0, 0}, {1, 1}, parent);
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
