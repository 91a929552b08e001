/*
 * Checks that distance and fixed joints hold a body under gravity. A static object at the origin
 * carries the joint, and the other body is put in place before it is connected, because the joint
 * keeps the placement it finds then.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

using Joints = PhysicsTest;

TEST_F(Joints, DistanceJointKeepsTheDistanceAtConnection) {
  world.SetGravity({0, -10});
  GameObject* hook = scene.CreateObject("Hook");
  auto* joint = hook->AddComponent<DistanceJoint>();
  // No body was added by hand: adding the joint must have brought one. Static, it stays at the
  // origin, so the weight's distance from it is the length of its position.
  hook->GetComponent<RigidBody>()->SetBodyType(BodyType::Static);
  GameObject* weight = scene.CreateObject("Weight");
  weight->transform()->SetPosition({3, 0, 0});
  weight->AddComponent<CircleCollider>()->SetRadius(0.2f);
  joint->SetConnectedBody(Body(weight));
  Steps(60);  // swings down
  Vec3 p = weight->transform()->position();
  EXPECT_NEAR(joint->distance(), 3, 1e-4);
  EXPECT_NEAR(p.Length(), 3, 0.05f);
  EXPECT_LT(p.y, -1.0f);

  joint->SetEnabled(false);  // a disabled joint holds nothing: the weight falls away
  Steps(30);
  EXPECT_GT(weight->transform()->position().Length(), 3.5f);
  // One unit below the hook and at rest, so the new connection should measure 1 instead of the
  // former 3.
  weight->transform()->SetPosition({0, -1, 0});
  weight->GetComponent<RigidBody>()->SetVelocity({});
  joint->SetEnabled(true);  // re-connected: measured afresh
  Steps(1);
  EXPECT_NEAR(joint->distance(), 1, 0.05f);
}

TEST_F(Joints, FixedJointWeldsTwoBodies) {
  world.SetGravity({0, -10});
  GameObject* anchor = scene.CreateObject("Anchor");
  auto* weld = anchor->AddComponent<FixedJoint>();
  anchor->GetComponent<RigidBody>()->SetBodyType(BodyType::Static);
  GameObject* held = Box("Held", {1, 1}, {0.5f, 0.5f});
  weld->SetConnectedBody(Body(held));
  Steps(30);
  EXPECT_NEAR(held->transform()->position().x, 1, 0.02f);
  EXPECT_NEAR(held->transform()->position().y, 1, 0.02f);
}

}  // namespace
}  // namespace eng
