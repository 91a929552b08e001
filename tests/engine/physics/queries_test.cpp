/*
 * Checks line, ray, circle and overlap queries against a fixed row of boxes, then the outlines
 * read back from colliders. The query tests share the row that the Queries constructor builds
 * afresh for each test, so their expected names, counts and distances follow from its positions
 * and sizes. The outline test makes its own objects on the base fixture and syncs transforms or
 * steps the world before reading.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

// Sizes are full widths, so the four boxes span y -1 to 1 and their left faces lie at x 1.75,
// 3.75, 5.75 and 7.75. Moving or resizing one changes the numbers in the tests below.
class Queries : public PhysicsTest {
 protected:
  Queries() {
    GameObject* trigger = Box("Trigger", {2, 0}, {0.5f, 2});
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Wall", {4, 0}, {0.5f, 2})->SetLayer(8);
    Box("Ignored", {6, 0}, {0.5f, 2})->SetLayer(kIgnoreRaycastLayer);
    Box("Far", {8, 0}, {0.5f, 2});
  }
};

TEST_F(Queries, LinecastHonoursMasksAndTriggers) {
  struct Case {
    // The layer mask, then whether triggers count as hits.
    QueryFilter filter;
    const char* first;  // nullptr: no hit
    size_t all;
  };
  const Case cases[] = {
      {{}, "Trigger", 3},  // default mask skips "ignore raycast"
      {{kDefaultQueryMask, false}, "Wall", 2},
      {{LayerBit(8), true}, "Wall", 1},
      {{LayerBit(kIgnoreRaycastLayer), true}, "Ignored", 1},
      {{kAllLayers, false}, "Wall", 3},
      {{LayerBit(20), true}, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The nearest hit and the full count are checked with the same filter, so the two queries must
    // agree on what they skip.
    auto hit = world.Linecast({0, 0}, {10, 0}, c.filter);
    if (c.first) {
      ASSERT_TRUE(hit) << c.first;
      EXPECT_EQ(hit->gameObject()->name(), c.first);
    } else {
      EXPECT_FALSE(hit);
    }
    EXPECT_EQ(world.LinecastAll({0, 0}, {10, 0}, c.filter).size(), c.all) << c.first;
  }
}

TEST_F(Queries, HitsGivePointNormalDistanceFractionSortedByDistance) {
  auto hits = world.LinecastAll({0, 0}, {10, 0}, {kAllLayers, true});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject()->name(), "Trigger");
  EXPECT_EQ(hits[3].gameObject()->name(), "Far");
  // hits[1] is the wall: its left face is at 4 - 0.25 = 3.75, which is 0.375 of the 10-unit line,
  // and its normal points back towards the start.
  EXPECT_NEAR(hits[1].point.x, 3.75f, 1e-4);
  EXPECT_NEAR(hits[1].distance, 3.75f, 1e-4);
  EXPECT_NEAR(hits[1].fraction, 0.375f, 1e-5);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-5);
  // Far's right face is at 8.25, 1.75 from the start: a reach of 3 gets there, a reach of 1 does
  // not.
  auto ray = world.Raycast({10, 0}, {-1, 0}, 3);
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->gameObject()->name(), "Far");
  EXPECT_FALSE(world.Raycast({10, 0}, {-1, 0}, 1));
  EXPECT_FALSE(world.Linecast({1, 0}, {1, 0}));  // no length, no hit
}

TEST_F(Queries, CircleCastHitsWhatTheSweptCircleTouches) {
  // Passes above the wall's top edge (y = 1) by less than the radius.
  auto hit = world.CircleCast({0, 1.3f}, 0.5f, {1, 0}, 10, {kDefaultQueryMask, false});
  // The circle meets the corner (3.75, 1) from 0.3 above it, so its centre stops sqrt(0.25 - 0.09)
  // = 0.4 short, at about 3.35.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "Wall");
  EXPECT_GT(hit->distance, 3.0f);
  EXPECT_LT(hit->distance, 4.0f);
  // At y = 1.6 the circle's lowest point is 1.1, clear of every box.
  EXPECT_FALSE(world.CircleCast({0, 1.6f}, 0.5f, {1, 0}, 10, {kDefaultQueryMask, false}));
  // Starting inside: hit at once.
  auto inside = world.CircleCast({4, 0}, 0.1f, {1, 0}, 1, {LayerBit(8), true});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->distance, 0);
}

TEST_F(Queries, OverlapTests) {
  EXPECT_EQ(world.OverlapPoint({4, 0.9f})->gameObject()->name(), "Wall");
  EXPECT_EQ(world.OverlapPoint({4, 1.1f}), nullptr);
  EXPECT_EQ(world.OverlapCircleAll({3, 0}, 1.1f).size(), 2u);  // trigger and wall
  EXPECT_EQ(world.OverlapCircleAll({3, 0}, 1.1f, {kAllLayers, false}).size(), 1u);
  EXPECT_EQ(world.OverlapBoxAll({5, 0}, {2.2f, 0.1f}, 0, {kAllLayers, true}).size(), 2u);
  // Turned upright, the long side fits between the wall's right face at 4.25 and the next box's
  // left face at 5.75.
  EXPECT_EQ(world.OverlapBoxAll({5, 0}, {2.2f, 0.1f}, 90, {kAllLayers, true}).size(), 0u);
}

// What wraps round colliders reads their outlines in world units, wherever their bodies are.
TEST_F(PhysicsTest, OutlinesAreInWorldUnitsAndFollowTheirBodies) {
  GameObject* wall = Box("Wall", {3, 1}, {2, 1});
  wall->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* saw = scene.CreateObject("Saw");
  saw->transform()->SetPosition({-2, 3, 0});
  Body(saw, BodyType::Kinematic);
  saw->AddComponent<CircleCollider>()->SetRadius(0.75f);
  GameObject* ledge = scene.CreateObject("Ledge");
  ledge->transform()->SetPosition({5, 5, 0});
  ledge->AddComponent<EdgeCollider>()->SetPoints({{0, 0}, {1, 0}, {1, 1}});
  GameObject* off = Box("Off", {0, 0}, {1, 1});
  off->GetComponent<BoxCollider>()->SetEnabled(false);
  world.SyncTransforms();

  auto expectPoints = [](const ColliderOutline& o, std::vector<Vec2> expected) {
    // Corners may come in any order; only their number and positions matter.
    ASSERT_EQ(o.points.size(), expected.size());
    for (Vec2 e : expected) {
      bool found = false;
      for (Vec2 p : o.points) found = found || Distance(p, e) < 1e-4f;
      EXPECT_TRUE(found) << e.x << ", " << e.y;
    }
  };
  ColliderOutline outline;
  world.ReadOutline(*wall->GetComponent<BoxCollider>(), outline);
  EXPECT_EQ(outline.kind, ColliderOutline::Kind::Polygon);
  EXPECT_LT(Distance(outline.centre, {3, 1}), 1e-4f);
  // The quarter turn swaps the 2 by 1 sides, giving x 2.5 to 3.5 and y 0 to 2.
  expectPoints(outline, {{3.5f, 0}, {3.5f, 2}, {2.5f, 2}, {2.5f, 0}});

  world.ReadOutline(*ledge->GetComponent<EdgeCollider>(), outline);
  EXPECT_EQ(outline.kind, ColliderOutline::Kind::Segments);
  ASSERT_EQ(outline.points.size(), 4u);  // each segment's two ends, in order
  const Vec2 ends[] = {{5, 5}, {6, 5}, {6, 5}, {6, 6}};
  for (size_t i = 0; i < 4; ++i) EXPECT_LT(Distance(outline.points[i], ends[i]), 1e-4f) << i;

  world.ReadOutline(*saw->GetComponent<CircleCollider>(), outline);
  EXPECT_EQ(outline.kind, ColliderOutline::Kind::Circle);
  // The outline is reused, so the ledge's four points must be gone.
  EXPECT_TRUE(outline.points.empty());
  EXPECT_LT(Distance(outline.centre, {-2, 3}), 1e-4f);
  EXPECT_FLOAT_EQ(outline.radius, 0.75f);
  saw->transform()->SetPosition({1, -1, 0});
  Steps(1);
  world.ReadOutline(*saw->GetComponent<CircleCollider>(), outline);
  EXPECT_LT(Distance(outline.centre, {1, -1}), 1e-4f);

  world.ReadOutline(*off->GetComponent<BoxCollider>(), outline);
  EXPECT_EQ(outline.kind, ColliderOutline::Kind::None);
  EXPECT_TRUE(outline.points.empty());
}

}  // namespace
}  // namespace eng
