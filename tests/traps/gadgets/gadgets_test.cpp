// The gadgets of single levels that no scenario reaches on its own: which names set them off,
// the fall-out cleaner's floor and the rope parts' layer.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "traps/gadgets/boom_lv9.h"
#include "traps/gadgets/out_destroyer.h"
#include "traps/gadgets/rope_ignore_layer_resetter.h"
#include "traps/gadgets/sung_tuyet_lv17.h"
#include "traps/gadgets/tay_dam_lv10.h"

namespace {

// Gives each case a readable test name. It fits structs whose `name` is a C string; googletest
// needs the names unique within a suite.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

constexpr float kFrame = 1.0f / 60;

class GadgetTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  // The touch area of a gadget is a 1 by 1 trigger. The three gadgets below sit 3 units apart, so
  // a visitor of radius 0.2 touches one at a time.
  eng::GameObject* Trigger(const std::string& name, eng::Vec2 at) {
    eng::GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition({at, 0});
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetSize({1, 1});
    box->SetTrigger(true);
    return o;
  }
  // A moving body named `name` that comes into the gadgets' triggers, one after the other.
  eng::GameObject* Visit(const std::string& name, std::initializer_list<eng::Vec2> stops) {
    eng::GameObject* visitor = scene.CreateObject(name);
    // Starts 5 units below the gadgets and spends two frames there, so that reaching the first
    // stop counts as coming in, not as having been inside from the start.
    visitor->transform()->SetPosition({0, -5, 0});
    auto* body = visitor->AddComponent<eng::RigidBody>();
    // Without gravity the body stays where each stop puts it.
    body->SetGravityScale(0);
    visitor->AddComponent<eng::CircleCollider>()->SetRadius(0.2f);
    Frames(2);
    for (eng::Vec2 at : stops) {
      visitor->transform()->SetPosition({at, 0});
      Frames(3);
    }
    return visitor;
  }

  eng::Scene scene;
};

struct NameCase {
  const char* name;
  bool bomb;    // exact "Hand" only
  bool others;  // any name containing "Hand"
};

class HandNameTest : public GadgetTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HandNameTest, TheBombWantsExactlyHandTheFistAndGunAnyHand) {
  const NameCase& c = GetParam();
  auto* bomb = Trigger("Bomb", {-3, 0})->AddComponent<BoomLv9>();
  eng::GameObject* fistObject = Trigger("Fist", {0, 0});
  auto* fist = fistObject->AddComponent<tayDamlv10>();
  eng::GameObject* glove = scene.CreateObject("Glove");
  fist->TayDam = glove;
  // "Rest" stays at the origin and "Reach" is 4 units above it, so a finished punch has to bring
  // the glove back to y 0.
  fist->posDow = scene.CreateObject("Rest")->transform();
  fist->PosUp = scene.CreateObject("Reach")->transform();
  fist->PosUp->SetPosition({0, 4, 0});
  eng::GameObject* gunObject = Trigger("Gun", {3, 0});
  auto* gun = gunObject->AddComponent<SungTuyetlv17>();
  gun->boxme = gunObject->GetComponent<eng::BoxCollider>();
  gun->tuyet = scene.CreateObject("Snow");
  // Differs from the untouched scale of 1, so the scale check below can tell whether the puff
  // happened.
  gun->scalebulet = 2;
  Frames(1);

  // The fist comes last so that its 0.2 s punch is still under way when CheckVa is read, 3 frames
  // or 0.05 s after the visitor arrived there.
  eng::GameObject* visitor = Visit(c.name, {{-3, 0}, {3, 0}, {0, 0}});
  EXPECT_EQ(bomb->Khoa, c.bomb);
  EXPECT_EQ(fist->CheckVa, c.others) << "the punch runs 3 frames after the visitor came in";
  // The punch is over (0.2 s out and back); the gun's trigger went off with a puff.
  // Out of reach: re-armed, the fist would punch again at anything still in its trigger.
  visitor->transform()->SetPosition({0, -5, 0});
  // 20 frames are about 0.33 s, longer than the whole punch.
  Frames(20);
  EXPECT_EQ(gun->boxme->enabled(), !c.others);
  EXPECT_NEAR(gun->tuyet->transform()->localScale().x, c.others ? 2.0f : 1.0f, 1e-4f);
  EXPECT_FALSE(fist->CheckVa);
  EXPECT_NEAR(glove->transform()->position().y, 0, 1e-4f);
}

// "LeftHand" separates an exact match from a substring match: the bomb ignores it while the fist
// and the gun react.
INSTANTIATE_TEST_SUITE_P(Names, HandNameTest,
                         ::testing::Values(NameCase{"Hand", true, true},
                                           NameCase{"LeftHand", false, true},
                                           NameCase{"Foot", false, false}),
                         CaseName<NameCase>);

struct FloorCase {
  const char* name;
  float height;
  bool destroyed;
};

class OutDestroyerTest : public GadgetTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(OutDestroyerTest, RemovesOnlyWhatFellBelowTheFloor) {
  eng::GameObject* o = scene.CreateObject("Falling");
  o->transform()->SetPosition({0, GetParam().height, 0});
  o->AddComponent<OutDestroyer>();
  // The reference turns empty once the object is destroyed, which a raw pointer could not show.
  eng::Ref<eng::GameObject> kept(o);
  Frames(2);
  EXPECT_EQ(!kept, GetParam().destroyed);
}

// The heights lie 0.1 either side of -200, which pins the floor without resting on what happens at
// exactly that height.
INSTANTIATE_TEST_SUITE_P(Heights, OutDestroyerTest,
                         ::testing::Values(FloorCase{"above", -199.9f, false},
                                           FloorCase{"below", -200.1f, true}),
                         CaseName<FloorCase>);

TEST_F(GadgetTest, RopePartsGoToTheLayerLineCastsSkip) {
  eng::GameObject* part = scene.CreateObject("Part");
  // Set by hand, so the check cannot pass on the layer a new object happens to start with.
  part->SetLayer(8);
  part->AddComponent<RopeIgnoreLayerResetter>();
  Frames(1);
  EXPECT_EQ(part->layer(), eng::kIgnoreRaycastLayer);
}

}  // namespace
