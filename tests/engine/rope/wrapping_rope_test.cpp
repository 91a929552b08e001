#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A shoulder at the origin, a hand (a body with its own collider, which the rope must ignore)
// and a rope between them; obstacles are added per test.
class Rope : public ::testing::Test {
 protected:
  Rope() {
    PhysicsWorld::Of(scene).SetGravity({0, 0});
    shoulder = scene.CreateObject("Shoulder");
    hand = scene.CreateObject("Hand");
    hand->AddComponent<RigidBody>()->SetBodyType(BodyType::Kinematic);
    hand->AddComponent<CircleCollider>()->SetRadius(0.3f);
    wrist = scene.CreateObject("Wrist", hand);
    MoveHand({0, 5});
    rope = scene.CreateObject("Arm")->AddComponent<WrappingRope>();
    rope->SetRoot(shoulder);
    rope->SetBackEnd(wrist);
    scene.Frame(kFixedDeltaTime);
  }
  GameObject* Wall(const char* name, Vec2 at, Vec2 size) {
    GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(Vec3(at));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  void MoveHand(Vec2 to) { hand->transform()->SetPosition(Vec3(to)); }
  void Go(Vec2 to, int steps = 1) {
    Vec2 from = hand->transform()->position().xy();
    for (int i = 1; i <= steps; ++i) {
      MoveHand(Lerp(from, to, static_cast<float>(i) / steps));
      scene.Frame(kFixedDeltaTime);
    }
  }
  GameObject* BendObject(int piece) {
    return rope->pieces()[static_cast<size_t>(piece)]->shoulderPoint().attachedObject();
  }

  Scene scene;
  GameObject* shoulder;
  GameObject* hand;
  GameObject* wrist;
  WrappingRope* rope;
};

TEST_F(Rope, WrapsRoundABoxCornerAndUnwrapsOnTheWayBack) {
  GameObject* box = Wall("Box", {1, 2.5f}, {1, 1});  // corners at x 0.5..1.5, y 2..3
  ASSERT_EQ(rope->pieceCount(), 1);
  Go({3, 5}, 10);  // the straight arm sweeps across the box's upper-left corner
  ASSERT_EQ(rope->pieceCount(), 2);
  Vec3 bend = rope->pieces()[1]->shoulderPoint().position();
  EXPECT_NEAR(bend.x, 0.5f, 0.05f);
  EXPECT_NEAR(bend.y, 3.0f, 0.05f);
  EXPECT_EQ(BendObject(1), box);
  EXPECT_EQ(rope->pieces()[0]->handPoint().position(), bend);
  EXPECT_GT(rope->totalLength(), Distance(Vec2{0, 0}, Vec2{3, 5}));
  Go({0, 5}, 10);
  EXPECT_EQ(rope->pieceCount(), 1);
}

TEST_F(Rope, WrapsRoundTwoObjectsInTurn) {
  GameObject* first = Wall("First", {1, 2.5f}, {1, 1});
  GameObject* second = Wall("Second", {3, 4.5f}, {1, 1});
  Go({0, 6}, 2);
  Go({6, 6}, 12);
  ASSERT_GE(rope->pieceCount(), 3);
  EXPECT_EQ(BendObject(1), first);
  EXPECT_EQ(BendObject(2), second);
  Go({0, 6}, 12);
  EXPECT_EQ(rope->pieceCount(), 1);
}

TEST_F(Rope, WrapsRoundACircleThroughTangentPoints) {
  GameObject* post = scene.CreateObject("Post");
  post->transform()->SetPosition({0, 3, 0});
  post->AddComponent<CircleCollider>()->SetRadius(0.5f);
  Go({2, 5}, 10);
  ASSERT_GE(rope->pieceCount(), 2);
  for (RopePiece* p : rope->pieces()) {
    if (p->shoulderPoint().attachedObject() != post) continue;
    float r = Distance(p->shoulderPoint().position().xy(), Vec2{0, 3});
    EXPECT_NEAR(r, 0.52f, 0.01f);  // on the circle, stood off by the margin
  }
}

TEST_F(Rope, OneLargeStepAcrossAThinWallDoesNotTunnel) {
  Wall("Thin", {2, 5}, {0.05f, 3});  // from y 3.5 to 6.5
  Go({4, 5}, 1);                     // the hand jumps the wall in one frame
  ASSERT_EQ(rope->pieceCount(), 2);
  Vec3 bend = rope->pieces()[1]->shoulderPoint().position();
  EXPECT_NEAR(bend.y, 3.5f, 0.05f);  // round the lower end of the wall
  EXPECT_NEAR(bend.x, 2, 0.1f);
}

TEST_F(Rope, SwingingAtACornerDoesNotFlicker) {
  Wall("Box", {1, 2.5f}, {1, 1});
  Go({3, 5}, 10);
  ASSERT_EQ(rope->pieceCount(), 2);
  // The straight line through the corner at (0.5, 3) reaches y 5 at x 0.83; swing just round it.
  int changes = 0;
  int count = rope->pieceCount();
  for (int i = 0; i < 40; ++i) {
    Go({i % 2 ? 0.85f : 0.81f, 5}, 1);
    if (rope->pieceCount() != count) ++changes;
    count = rope->pieceCount();
  }
  EXPECT_LE(changes, 1);
}

TEST_F(Rope, StaysConsistentWhenPiecesAreDestroyedFromOutside) {
  Wall("First", {1, 2.5f}, {1, 1});
  Wall("Second", {3, 4.5f}, {1, 1});
  Go({0, 6}, 2);
  Go({6, 6}, 12);
  ASSERT_GE(rope->pieceCount(), 3);
  // A watcher snaps the arm: the first piece now ends at the wrist, the rest are destroyed.
  std::vector<RopePiece*> pieces = rope->pieces();
  pieces[0]->handPoint().Attach(wrist);
  for (size_t i = pieces.size() - 1; i >= 2; --i) scene.Destroy(pieces[i]->gameObject());
  scene.Frame(kFixedDeltaTime);
  scene.Frame(kFixedDeltaTime);
  ASSERT_EQ(rope->pieceCount(), 1);
  EXPECT_EQ(rope->points().back(), wrist->transform()->position());

  // The pull-back destroys everything and hides the arm; shown again, it starts afresh.
  rope->gameObject()->SetActive(false);
  for (RopePiece* p : rope->pieces()) scene.Destroy(p->gameObject());
  scene.Frame(kFixedDeltaTime);
  EXPECT_EQ(rope->gameObject()->children().size(), 0u);
  MoveHand({0, 5});
  rope->gameObject()->SetActive(true);
  scene.Frame(kFixedDeltaTime);
  ASSERT_EQ(rope->pieceCount(), 1);
  EXPECT_EQ(rope->points().front(), shoulder->transform()->position());
  EXPECT_EQ(rope->points().back(), wrist->transform()->position());
}

TEST_F(Rope, BendFollowsTheColliderItIsAttachedTo) {
  GameObject* box = Wall("Box", {1, 2.5f}, {1, 1});
  Go({3, 5}, 10);
  ASSERT_EQ(rope->pieceCount(), 2);
  Vec3 before = rope->pieces()[1]->shoulderPoint().position();
  box->transform()->SetPosition({1, 2, 0});
  Vec3 after = rope->pieces()[1]->shoulderPoint().position();
  EXPECT_NEAR(after.y, before.y - 0.5f, 1e-4);
}

TEST_F(Rope, MeshRendererBesideTheRopeShowsTheBandAndKeepsItsColour) {
  auto* renderer = rope->gameObject()->AddComponent<MeshRenderer>();
  renderer->color = {0, 1, 1, 1};
  Wall("Box", {1, 2.5f}, {1, 1});
  Go({3, 5}, 10);
  ASSERT_EQ(rope->pieceCount(), 2);
  EXPECT_FALSE(renderer->mesh.vertices.empty());
  EXPECT_EQ(renderer->mesh.vertices.size(), rope->mesh().vertices.size());
  EXPECT_EQ(renderer->mesh.indices, rope->mesh().indices);
  EXPECT_EQ(renderer->color, (Color{0, 1, 1, 1}));
}

}  // namespace
}  // namespace eng
