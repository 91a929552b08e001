/*
 * Checks how an object's local position, rotation and scale combine with its parents' into a world
 * placement, and how a world placement is turned back into local values. The first tests build
 * small parent and child trees and compare against hand-worked numbers within a tolerance. The
 * last two compare raw bytes instead, because there a faster route must reproduce the slower one
 * exactly, not just closely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/scene/scene.h"

namespace eng {
namespace {

// Compares each axis on its own, to absorb the rounding of the trigonometry; a failed axis does
// not stop the checks after it.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPlacementComposesThroughParents) {
  Scene scene;
  GameObject* parent = scene.CreateObject("P");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = scene.CreateObject("C", parent);
  child->transform()->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
  // degrees to (0,2,0), and moves by 10 to (10,2,0).
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(child->transform()->eulerAngles(), {0, 0, 90});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
  // The inverse path: (10,4,0) less the parent's position is (0,4,0), turned back it is (4,0,0),
  // and halved it is (2,0,0).
  child->transform()->SetPosition({10, 4, 0});
  ExpectNear(child->transform()->localPosition(), {2, 0, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
  Scene scene;
  GameObject* parent = scene.CreateObject("P");
  parent->transform()->SetLocalPosition({5, 5, 0});
  GameObject* a = scene.CreateObject("A");
  a->transform()->SetLocalPosition({1, 1, 0});
  // With true the world position stays, so the local one becomes 1 - 5 = -4; with false, below,
  // the local one stays and the world one becomes 1 + 5 = 6.
  a->transform()->SetParent(parent->transform(), true);
  ExpectNear(a->transform()->position(), {1, 1, 0});
  ExpectNear(a->transform()->localPosition(), {-4, -4, 0});

  GameObject* b = scene.CreateObject("B");
  b->transform()->SetLocalPosition({1, 1, 0});
  b->transform()->SetParent(parent->transform(), false);
  ExpectNear(b->transform()->position(), {6, 6, 0});
  EXPECT_EQ(parent->transform()->childCount(), 2);
  EXPECT_EQ(parent->transform()->GetChild(1), b->transform());
}

TEST(Transform, EulerRoundTripAndVersionTracksParents) {
  Quat q = Quat::FromEuler({10, 20, 30});
  ExpectNear(q.ToEuler(), {10, 20, 30});
  Scene scene;
  GameObject* parent = scene.CreateObject("P");
  GameObject* child = scene.CreateObject("C", parent);
  uint64_t v = child->transform()->version();
  parent->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_NE(child->transform()->version(), v);
}

// Physics builds its shapes from the one-walk placement; replays stay the same only if it gives
// exactly what the separate queries give, down to the last bit, at every depth.
TEST(Transform, OneWalkPlacementIsBitForBitTheSeparateQueries) {
  Scene scene;
  GameObject* at = nullptr;
  const Vec3 corner{0.37f, -1.9f, 0};
  for (int depth = 0; depth < 6; ++depth) {
    // Each object becomes the child of the one before, so every pass checks a chain one level
    // longer.
    at = scene.CreateObject("level" + std::to_string(depth), at);
    Transform* t = at->transform();
    t->SetLocalPosition({1.3f * depth - 2.1f, 0.7f - depth * 0.45f, 0.01f * depth});
    t->SetLocalEulerAngles({0, 0, 17.5f * depth + 3});
    // Odd depths mirror y, so negative and uneven scales pass through the rotations below them.
    t->SetLocalScale({1 + 0.3f * depth, depth % 2 ? -0.8f : 1.25f, 1});
    SCOPED_TRACE(at->path());

    const Transform::WorldPlacement w = t->worldPlacement();
    const Vec3 p = t->position();
    const Quat r = t->rotation();
    const Vec3 s = t->lossyScale();
    const Vec3 point = t->TransformPoint(corner);
    const Vec3 applied = w.Apply(corner);
    // Unlike a float comparison, memcmp tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(&w.position, &p, sizeof p), 0);
    EXPECT_EQ(std::memcmp(&w.rotation, &r, sizeof r), 0);
    EXPECT_EQ(std::memcmp(&w.scale, &s, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&applied, &point, sizeof point), 0);
  }
}

// A turn in the plane alone (saws spun every frame) takes a shorter way to its rotation; replays
// stay the same only if it is the three-turn product to the bit, signs of zero included.
TEST(Transform, PlaneTurnRotationIsBitForBitTheThreeTurnProduct) {
  const float turns[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f,     -90, 179.99f,
                         180,  -180,  360,    719.3f,  -1234.5f, 1e6f};
  // The first three have no tilt, with zeros of either sign; the 12 degree tilt covers a turn
  // outside the plane.
  const Vec3 eulers[] = {{0, 0, 0}, {-0.0f, 0, 0}, {0, -0.0f, 0}, {12, 0, 0}};
  for (float z : turns) {
    for (Vec3 e : eulers) {
      e.z = z;
      const Quat general = Quat::AngleAxis(e.y, {0, 1, 0}) * Quat::AngleAxis(e.x, {1, 0, 0}) *
                           Quat::AngleAxis(e.z, {0, 0, 1});
      const Quat made = Quat::FromEuler(e);
      EXPECT_EQ(std::memcmp(&general, &made, sizeof made), 0) << e.x << ", " << e.y << ", " << z;
    }
  }
}

}  // namespace
}  // namespace eng
