#include "hand/rope_dj/rope_dj.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/physics_world.h"
#include "engine/physics/shapes.h"
#include "engine/scene/scene.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// The target of a reference the test expects to be alive.
template <class T>
T& Live(const eng::Ref<T>& ref) {
  T* p = ref.get();
  if (!p) throw std::runtime_error("reference is empty");
  return *p;
}

// A rope anchored at the origin with a ball on it, and a post beside the line.
class RopeDJTest : public ::testing::Test {
 protected:
  RopeDJTest() {
    eng::PhysicsWorld::Of(scene).SetGravity({0, 0});
    ball = scene.CreateObject("Ball");
    ball->transform()->SetPosition({0, -4, 0});
    ball->AddComponent<eng::CircleCollider>()->SetRadius(0.2f);
    ballBody = ball->AddComponent<eng::RigidBody>();
    ballBody->SetBodyType(eng::BodyType::Kinematic);  // the test steers it
    anchor = scene.CreateObject("Rope");
    line = anchor->AddComponent<eng::LineRenderer>();
  }
  RopeDJ* MakeRope() {
    auto* r = anchor->AddComponent<RopeDJ>();
    r->connectedObject = ballBody;
    r->collisionTolerance = 0.1f;
    return r;
  }
  void MoveBall(Vec2 to) {
    ball->transform()->SetPosition(Vec3(to));
    scene.Frame(eng::kFixedDeltaTime);
  }

  eng::Scene scene;
  eng::GameObject* ball;
  eng::RigidBody* ballBody;
  eng::GameObject* anchor;
  eng::LineRenderer* line;
};

TEST_F(RopeDJTest, StartsWithOneHookTiedToTheBodyAndDrawsTwoPoints) {
  RopeDJ* rope = MakeRope();
  scene.Frame(eng::kFixedDeltaTime);
  ASSERT_EQ(rope->joints.size(), 1u);
  eng::GameObject* hook = Live(rope->joints[0].dj).gameObject();
  EXPECT_EQ(hook->name(), "RopeElem");
  EXPECT_EQ(hook->parent(), anchor);
  eng::RigidBody* hookBody = hook->GetComponent<eng::RigidBody>();
  ASSERT_NE(hookBody, nullptr);
  EXPECT_EQ(hookBody->bodyType(), eng::BodyType::Static);
  EXPECT_EQ(Live(rope->joints[0].dj).connectedBody(), ballBody);
  EXPECT_FALSE(rope->joints[0].fj);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (Vec3{0, -4, 0}));
}

TEST_F(RopeDJTest, LeftoverHooksOfTheTemplateAreRemoved) {
  scene.CreateObject("RopeElem", anchor);
  scene.CreateObject("RopeElem", anchor);
  RopeDJ* rope = MakeRope();
  scene.Frame(eng::kFixedDeltaTime);
  ASSERT_EQ(anchor->children().size(), 1u);
  EXPECT_EQ(anchor->children()[0].get(), Live(rope->joints[0].dj).gameObject());
}

TEST_F(RopeDJTest, HookIsPlacedAroundACornerAndRemovedWhenTheRopeStraightens) {
  eng::GameObject* post = scene.CreateObject("Post");
  post->transform()->SetPosition({1, -2, 0});
  post->AddComponent<eng::BoxCollider>()->SetSize({1, 1});  // x 0.5..1.5, y -2.5..-1.5
  RopeDJ* rope = MakeRope();
  scene.Frame(eng::kFixedDeltaTime);
  MoveBall({3, -3});  // the line from the anchor now crosses the post
  ASSERT_EQ(rope->joints.size(), 2u);
  Vec3 hook = Live(rope->joints[1].dj).transform()->position();
  EXPECT_NEAR(hook.x, 1.5f, 0.05f);  // where the line from the ball first meets the post
  EXPECT_FALSE(Live(rope->joints[0].dj).enabled());
  EXPECT_TRUE(rope->joints[0].fj);
  EXPECT_EQ(Live(rope->joints[0].dj).connectedBody(),
            Live(rope->joints[1].dj).GetComponent<eng::RigidBody>());
  EXPECT_EQ(Live(rope->joints[1].dj).connectedBody(), ballBody);
  EXPECT_EQ(line->positionCount(), 3);

  // Swung a little back: the path from the anchor is clear, but the rope still bends by more
  // than about 26 degrees at the hook, so it stays.
  MoveBall({3.4f, -1.0f});
  EXPECT_EQ(rope->joints.size(), 2u);
  // Clear of the post and within 26 degrees of straight at the hook: unwrapped.
  MoveBall({3.2f, -2.6f});
  ASSERT_EQ(rope->joints.size(), 1u);
  EXPECT_TRUE(Live(rope->joints[0].dj).enabled());
  EXPECT_FALSE(rope->joints[0].fj);
  EXPECT_EQ(Live(rope->joints[0].dj).connectedBody(), ballBody);
  scene.Frame(eng::kFixedDeltaTime);
  EXPECT_EQ(anchor->children().size(), 1u);
}

}  // namespace
