// The world's casts go through its query tree, clip at hits and filter before shape tests; here
// every cast is checked against a plain walk over every collider of a cluttered scene, with
// random rays, circles, layer masks and trigger settings: the same hits in the same order.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/src/b2_convert.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// One collider's earliest hit in the plain walk; fraction is the share of the cast's length, from
// 0 at the start to 1 at the end.
struct Hit {
  Collider* collider;
  float fraction;
};

class QueriesAgainstBruteForceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 300; ++i) colliders.push_back(AddThing());
    PhysicsWorld::Of(scene).Step(kFixedDeltaTime);
  }

  // A static box, circle or three-point edge of random size, place, turn and layer, a trigger
  // one time in four.
  Collider* AddThing() {
    std::uniform_real_distribution<float> at(-20, 20), size(0.2f, 2.5f), angle(0, 360);
    std::uniform_int_distribution<int> layer(0, 5), kind(0, 2), coin(0, 3);
    GameObject* o = scene.CreateObject("Thing");
    o->transform()->SetPosition({at(random), at(random), 0});
    o->transform()->SetLocalEulerAngles({0, 0, angle(random)});
    o->SetLayer(layer(random));
    Collider* c = nullptr;
    switch (kind(random)) {
      case 0: {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({size(random), size(random)});
        c = box;
        break;
      }
      case 1: {
        auto* circle = o->AddComponent<CircleCollider>();
        circle->SetRadius(size(random) / 2);
        c = circle;
        break;
      }
      default: {
        auto* edge = o->AddComponent<EdgeCollider>();
        edge->SetPoints({{0, 0}, {size(random), size(random)}, {2 * size(random), 0}});
        c = edge;
        break;
      }
    }
    if (coin(random) == 0) c->SetTrigger(true);
    return c;
  }

  // The mask may come out as 0, which lets no layer through; the world must then find nothing,
  // like the walk.
  QueryFilter RandomFilter() {
    std::uniform_int_distribution<uint32_t> mask(0, 0x3f);
    std::uniform_int_distribution<int> coin(0, 1);
    QueryFilter filter;
    filter.layerMask = mask(random);
    filter.hitTriggers = coin(random) == 1;
    return filter;
  }

  bool Seen(const Collider& c, const QueryFilter& filter) const {
    return c.hasFixture() && (!c.isTrigger() || filter.hitTriggers) &&
           MaskHasLayer(filter.layerMask, c.gameObject()->layer());
  }

  // Every collider's nearest crossing of the segment, nearest first.
  std::vector<Hit> BruteRay(Vec2 from, Vec2 to, const QueryFilter& filter) const {
    std::vector<Hit> hits;
    b2RayCastInput in{{from.x, from.y}, {to.x, to.y}, 1};
    for (Collider* c : colliders) {
      if (!Seen(*c, filter)) continue;
      b2Fixture* f = FixtureOf(*c);
      float best = 2;
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        b2RayCastOutput out;
        if (f->RayCast(&out, in, child)) best = std::min(best, out.fraction);
      }
      if (best <= 1) hits.push_back({c, best});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
    return hits;
  }

  // Every collider a circle touches at the start or meets on its way, nearest first.
  std::vector<Hit> BruteCircle(Vec2 from, float radius, Vec2 dir, float distance,
                               const QueryFilter& filter) const {
    std::vector<Hit> hits;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start({from.x, from.y}, b2Rot(0));
    for (Collider* c : colliders) {
      if (!Seen(*c, filter)) continue;
      b2Fixture* f = FixtureOf(*c);
      const b2Transform& xf = f->GetBody()->GetTransform();
      float best = 2;
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(f->GetShape(), child, &circle, 0, xf, start)) {
          best = 0;
          continue;
        }
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), child);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = start;
        in.translationB = {dir.x * distance, dir.y * distance};
        b2ShapeCastOutput out;
        if (b2ShapeCast(&out, &in)) best = std::min(best, out.lambda);
      }
      if (best <= 1) hits.push_back({c, best});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
    return hits;
  }

  std::vector<Collider*> BruteOverlap(Vec2 center, float radius, const QueryFilter& filter) const {
    std::vector<Collider*> found;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at({center.x, center.y}, b2Rot(0));
    for (Collider* c : colliders) {
      if (!Seen(*c, filter)) continue;
      b2Fixture* f = FixtureOf(*c);
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(f->GetShape(), child, &circle, 0, f->GetBody()->GetTransform(), at)) {
          found.push_back(c);
          break;
        }
      }
    }
    return found;
  }

  // Hits at the same distance (circles that overlap several colliders where they start) may
  // come in either order; everything else in the order of the walk.
  static void ExpectSame(const std::vector<RaycastHit>& got, const std::vector<Hit>& want,
                         int cast) {
    // A failed ASSERT leaves only this function, so the callers ask HasFailure to stop their
    // loops. It also keeps the indexing below within both lists.
    ASSERT_EQ(got.size(), want.size()) << "cast " << cast;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].fraction, want[i].fraction, kTolerance) << "cast " << cast << " hit " << i;
      bool tiedWithTheSame = false;
      // Looks for the collider among the wanted hits that lie as far as the one at position i.
      // With A and B at 0 and C at 0.4, the order B, A, C passes, while C in front fails.
      for (size_t k = 0; k < want.size() && !tiedWithTheSame; ++k) {
        tiedWithTheSame = want[k].collider == got[i].collider &&
                          std::fabs(want[k].fraction - want[i].fraction) <= kTolerance;
      }
      EXPECT_TRUE(tiedWithTheSame) << "cast " << cast << " hit " << i;
    }
  }

  static void ExpectFirst(const std::optional<RaycastHit>& got, const std::vector<Hit>& want,
                          int cast) {
    ASSERT_EQ(got.has_value(), !want.empty()) << "cast " << cast;
    // Both sides found nothing, so there is nothing left to compare.
    if (!got) return;
    EXPECT_NEAR(got->fraction, want.front().fraction, kTolerance) << "cast " << cast;
    bool nearest = false;
    // Any collider tied with the nearest wanted hit is accepted.
    for (const Hit& h : want) {
      nearest = nearest || (h.collider == got->collider &&
                            std::fabs(h.fraction - want.front().fraction) <= kTolerance);
    }
    EXPECT_TRUE(nearest) << "cast " << cast;
  }

  // The world's casts and the walk here may round a long ray's fraction differently.
  static constexpr float kTolerance = 1e-4f;

  void CompareLineCasts(int casts) {
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    // Reaches 5 units past the area where the things are placed, so some casts start or end
    // outside the clutter.
    std::uniform_real_distribution<float> at(-25, 25);
    for (int cast = 0; cast < casts; ++cast) {
      Vec2 from{at(random), at(random)}, to{at(random), at(random)};
      QueryFilter filter = RandomFilter();
      // Both world calls are measured against this one walk: first the full list, then the single
      // nearest hit.
      std::vector<Hit> want = BruteRay(from, to, filter);
      ExpectSame(world.LinecastAll(from, to, filter), want, cast);
      ExpectFirst(world.Linecast(from, to, filter), want, cast);
      // Stops at the first cast that differs, so one fault does not print thousands of messages.
      if (HasFailure()) return;
    }
  }

  // Rays of a direction and length, not joined points; RaycastAll and Raycast as the line casts.
  void CompareRayCasts(int casts) {
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    std::uniform_real_distribution<float> at(-25, 25), length(0.01f, 60), angle(0, 6.2831853f);
    for (int cast = 0; cast < casts; ++cast) {
      Vec2 from{at(random), at(random)};
      float a = angle(random);
      Vec2 dir{std::cos(a), std::sin(a)};
      float distance = length(random);
      QueryFilter filter = RandomFilter();
      std::vector<Hit> want = BruteRay(from, from + dir * distance, filter);
      ExpectSame(world.RaycastAll(from, dir * 3, distance, filter), want, cast);
      ExpectFirst(world.Raycast(from, dir * 3, distance, filter), want, cast);
      if (HasFailure()) return;
    }
  }

  void CompareCircleCasts(int casts) {
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    std::uniform_real_distribution<float> at(-25, 25), radius(0.05f, 1.5f), length(0, 30),
        angle(0, 6.2831853f);
    for (int cast = 0; cast < casts; ++cast) {
      Vec2 from{at(random), at(random)};
      float a = angle(random);
      Vec2 dir{std::cos(a), std::sin(a)};
      float r = radius(random), distance = length(random);
      QueryFilter filter = RandomFilter();
      // The world casts along the direction made unit again; a bit's difference in it moves
      // where a shape cast's iterations stop by more than the tolerance here.
      std::vector<Hit> want = BruteCircle(from, r, dir.Normalized(), distance, filter);
      ExpectSame(world.CircleCastAll(from, r, dir, distance, filter), want, cast);
      ExpectFirst(world.CircleCast(from, r, dir, distance, filter), want, cast);
      if (HasFailure()) return;
    }
  }

  std::vector<Collider*> BruteOverlapBox(Vec2 center, Vec2 size, float degrees,
                                         const QueryFilter& filter) const {
    std::vector<Collider*> found;
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2);
    b2Transform at({center.x, center.y}, b2Rot(degrees * kDeg2Rad));
    for (Collider* c : colliders) {
      if (!Seen(*c, filter)) continue;
      b2Fixture* f = FixtureOf(*c);
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(f->GetShape(), child, &box, 0, f->GetBody()->GetTransform(), at)) {
          found.push_back(c);
          break;
        }
      }
    }
    return found;
  }

  static void ExpectSameSet(const std::vector<Collider*>& got, const std::vector<Collider*>& want,
                            int test) {
    ASSERT_EQ(got.size(), want.size()) << "overlap " << test;
    for (Collider* c : want) {
      EXPECT_NE(std::find(got.begin(), got.end(), c), got.end()) << "overlap " << test;
    }
  }

  // Overlap tests see a collider when its shape meets the circle, the box or the point: the
  // set, in any order (a point, one of the colliders under it).
  void CompareOverlaps(int tests) {
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    std::uniform_real_distribution<float> at(-25, 25), radius(0.05f, 3);
    for (int test = 0; test < tests; ++test) {
      Vec2 center{at(random), at(random)};
      float r = radius(random);
      QueryFilter filter = RandomFilter();
      ExpectSameSet(world.OverlapCircleAll(center, r, filter), BruteOverlap(center, r, filter),
                    test);
      Vec2 size{2 * radius(random), 2 * radius(random)};
      float degrees = 120 * r;
      ExpectSameSet(world.OverlapBoxAll(center, size, degrees, filter),
                    BruteOverlapBox(center, size, degrees, filter), test);
      // A point is a circle of no size: the colliders under it, of which the world names one.
      std::vector<Collider*> under = BruteOverlap(center, 1e-4f, filter);
      std::vector<Collider*> onPoint;
      for (Collider* c : under) {
        if (FixtureOf(*c)->TestPoint({center.x, center.y})) onPoint.push_back(c);
      }
      Collider* point = world.OverlapPoint(center, filter);
      if (onPoint.empty()) {
        EXPECT_EQ(point, nullptr) << "overlap " << test;
      } else {
        EXPECT_NE(std::find(onPoint.begin(), onPoint.end(), point), onPoint.end())
            << "overlap " << test;
      }
      if (HasFailure()) return;
    }
  }

  Scene scene;
  std::vector<Collider*> colliders;
  // The fixed seed gives each test the same starting scene and makes a failing cast repeatable. An
  // added or removed draw shifts all later values, and the distributions may give other numbers
  // with another standard library.
  std::mt19937 random{20261224};
};

TEST_F(QueriesAgainstBruteForceTest, LineCastsFindTheSameHitsInTheSameOrder) {
  CompareLineCasts(10000);
}

TEST_F(QueriesAgainstBruteForceTest, RayCastsFindTheSameHitsInTheSameOrder) {
  CompareRayCasts(5000);
}

TEST_F(QueriesAgainstBruteForceTest, CircleCastsFindTheSameHitsInTheSameOrder) {
  CompareCircleCasts(10000);
}

TEST_F(QueriesAgainstBruteForceTest, OverlapsFindTheSameColliders) {
  CompareOverlaps(2000);
}

// The world keeps its own tree for queries and changes it piece by piece: colliders moved by
// code, bodies moved by the simulation, colliders switched off and on, shapes rebuilt, layers
// changed, colliders added and destroyed must all show in the next query.
TEST_F(QueriesAgainstBruteForceTest, CastsFollowMovedAddedAndRemovedColliders) {
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  world.SetGravity({0, -30});
  std::uniform_real_distribution<float> at(-20, 20), size(0.2f, 2.5f);
  std::uniform_int_distribution<size_t> pick(0, colliders.size() - 1);
  for (int i = 0; i < 20; ++i) {
    GameObject* o = scene.CreateObject("Falling");
    o->transform()->SetPosition({at(random), at(random), 0});
    o->AddComponent<CircleCollider>()->SetRadius(0.4f);
    o->AddComponent<RigidBody>();
    colliders.push_back(o->GetComponent<CircleCollider>());
  }
  // Saws moved by code: those no falling body can reach leave Box2D's broad phase, and the
  // tree reads their boxes from their shapes instead.
  std::vector<Ref<GameObject>> saws;
  for (int i = 0; i < 12; ++i) {
    GameObject* o = scene.CreateObject("Saw");
    o->transform()->SetPosition({at(random), at(random), 0});
    o->AddComponent<BoxCollider>()->SetSize({size(random), size(random)});
    o->AddComponent<RigidBody>()->SetBodyType(BodyType::Kinematic);
    colliders.push_back(o->GetComponent<BoxCollider>());
    saws.push_back(o);
  }
  int sawsOut = 0;  // saws out of the broad phase, over the rounds
  // Each kind of change in rounds of its own, so that none hides behind another's rebuild.
  for (int round = 0; round < 16; ++round) {
    switch (round % 4) {
      case 0:
        for (int i = 0; i < 30; ++i) {
          colliders[pick(random)]->transform()->SetPosition({at(random), at(random), 0});
        }
        for (Ref<GameObject>& saw : saws) {
          if (!saw) continue;
          Transform* t = saw->transform();
          t->SetPosition(t->position() + Vec3{size(random) - 1, size(random) - 1, 0});
          t->SetLocalEulerAngles({0, 0, 40 * size(random)});
        }
        world.SyncTransforms();
        break;
      case 1:
        world.Step(kFixedDeltaTime);  // the bodies fall
        break;
      case 2:
        for (int i = 0; i < 15; ++i) {
          size_t k = pick(random) % colliders.size();
          scene.DestroyImmediate(colliders[k]->gameObject());
          colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(k));
        }
        for (int i = 0; i < 15; ++i) colliders.push_back(AddThing());
        // Some of the new ones go at once: pieces that never reached the tree.
        for (int i = 0; i < 3; ++i) {
          Collider* c = colliders[colliders.size() - 1 - static_cast<size_t>(i)];
          c->SetEnabled(false);
        }
        world.SyncTransforms();
        break;
      default:
        for (int i = 0; i < 10; ++i) {
          Collider* c = colliders[pick(random)];
          c->SetEnabled(!c->enabled());
        }
        for (int i = 0; i < 10; ++i) {
          if (auto* box = dynamic_cast<BoxCollider*>(colliders[pick(random)])) {
            box->SetSize({size(random), size(random)});
          }
        }
        for (int i = 0; i < 10; ++i) {
          colliders[pick(random)]->gameObject()->SetLayer(static_cast<int>(pick(random) % 6));
        }
        world.SyncTransforms();
        break;
    }
    CompareLineCasts(300);
    CompareRayCasts(100);
    CompareCircleCasts(300);
    CompareOverlaps(100);
    if (HasFailure()) return;
    for (const Ref<GameObject>& saw : saws) {
      if (saw && !BodyOf(*saw->GetComponent<RigidBody>())->IsEnabled()) ++sawsOut;
    }
  }
  EXPECT_GT(sawsOut, 0);  // else the rounds above never met a saw out of the broad phase
}

}  // namespace
}  // namespace eng
