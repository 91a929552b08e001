#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace eng {
namespace {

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
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(child->transform()->eulerAngles(), {0, 0, 90});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
  child->transform()->SetPosition({10, 4, 0});
  ExpectNear(child->transform()->localPosition(), {2, 0, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
  Scene scene;
  GameObject* parent = scene.CreateObject("P");
  parent->transform()->SetLocalPosition({5, 5, 0});
  GameObject* a = scene.CreateObject("A");
  a->transform()->SetLocalPosition({1, 1, 0});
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

}  // namespace
}  // namespace eng
