/*
 * Follows a fish that leaps and dives between two heights, and checks when its collider is on,
 * where it turns and how its two sprites alternate. The fish moves at 1 unit a second from -0.5
 * after 0.2 s, so its height at each check can be worked out from the time run so far.
 */
#include "traps/moving/piranha_trap.h"

#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/physics/shapes.h"
#include "tests/traps/moving/moving_fixture.h"

namespace {

class PiranhaTest : public MovingHazardTest {
 protected:
  // Water line at 0, top of the leap at 1, bottom of the dive at `bottom`; the fish starts at
  // -0.5, 1 unit a second, moving after 0.2 s.
  PiranhaTrap* Pond(float bottom) {
    eng::PhysicsWorld::Of(scene);
    eng::GameObject* o = scene.CreateObject("Pond");
    eng::GameObject* f = scene.CreateObject("Fish", o);
    f->transform()->SetPosition({0, -0.5f, 0});
    collider = f->AddComponent<eng::CircleCollider>();
    collider->SetRadius(0.3f);
    collider->SetTrigger(true);
    // Off at the start, so finding it on later is the trap's doing.
    collider->SetEnabled(false);
    fish = f->AddComponent<eng::SpriteRenderer>();
    auto* trap = o->AddComponent<PiranhaTrap>();
    trap->fish = fish;
    trap->fishCollider = collider;
    trap->fishSprite1 = {"art/a", std::make_shared<eng::Sprite>()};
    trap->fishSprite2 = {"art/b", std::make_shared<eng::Sprite>()};
    fish->sprite = trap->fishSprite1;
    trap->posUp = Point("Up", {0, 1, 0});
    trap->posDown = Point("Down", {0, bottom, 0});
    trap->posZero = Point("Zero", {0, 0, 0});
    trap->moveSpeed = 1;
    trap->delayMove = 0.2f;
    return trap;
  }
  float Height() const { return fish->transform()->position().y; }

  eng::SpriteRenderer* fish = nullptr;
  eng::CircleCollider* collider = nullptr;
};

TEST_F(PiranhaTest, DangerousFromRisingThroughTheLineUntilFallingBackThroughIt) {
  PiranhaTrap* trap = Pond(-1);
  // 0.4 s of movement put the fish at about -0.1; the next 0.2 s take it to 0.1, just over the
  // line.
  Run(0.6f);
  EXPECT_FALSE(collider->enabled());  // rising, still under water
  Run(0.2f);
  EXPECT_GT(Height(), 0);
  EXPECT_TRUE(collider->enabled());
  // The top is reached at about 1.7 s, so at 2.0 s the fish is falling but still above the water.
  Run(1.2f);
  EXPECT_EQ(trap->direction, -1);                   // turned at the top
  EXPECT_LT(fish->transform()->localScale().y, 0);  // mirrored
  EXPECT_TRUE(collider->enabled());
  // At 2.8 s it has fallen 1.1 units from the top, to about -0.1.
  Run(0.8f);
  EXPECT_LT(Height(), 0);
  EXPECT_FALSE(collider->enabled());
}

TEST_F(PiranhaTest, ABottomAboveTheStartIsOnlyMetWhileFalling) {
  PiranhaTrap* trap = Pond(0.5f);
  // At 1.4 s the fish is at about 0.7, above the bottom of 0.5 but short of the top at 1.
  Run(1.4f);
  EXPECT_EQ(trap->direction, 1);  // passed the bottom on the way up without turning
  EXPECT_GT(Height(), 0.5f);
  Run(0.5f);
  EXPECT_EQ(trap->direction, -1);
  // It falls from 1 to 0.5 between about 1.7 and 2.2 s, so at 2.5 s the rest has begun; it lasts
  // until about 4.2 s.
  Run(0.6f);
  EXPECT_EQ(trap->direction, 1);  // turned at the bottom, resting 2 s
  float resting = Height();
  // Ends at 4.0 s, still within the rest; the last step ends at 4.6 s, after it.
  Run(1.5f);
  EXPECT_FLOAT_EQ(Height(), resting);
  EXPECT_GT(fish->transform()->localScale().y, 0);
  Run(0.6f);
  EXPECT_GT(Height(), resting);
}

TEST_F(PiranhaTest, SwapsItsTwoFramesEveryQuarterSecond) {
  Pond(-1);
  Run(0.2f);
  EXPECT_EQ(fish->sprite.path, "art/a");
  // The checks at 0.47 and 0.72 s come after one swap and after two.
  Run(0.27f);
  EXPECT_EQ(fish->sprite.path, "art/b");
  Run(0.25f);
  EXPECT_EQ(fish->sprite.path, "art/a");
}

}  // namespace
