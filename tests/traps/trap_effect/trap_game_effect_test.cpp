/*
 * Runs one trap component in its different kinds and checks what each does by itself, on a touch,
 * and when its lists do not fit. Each test sets the kind and its fields before the first frame,
 * since the kind begins its work then. Time is advanced in fixed frames, and pending routines are
 * counted to show that a trap with nothing to do leaves none behind.
 */
#include "traps/trap_effect/trap_game_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/game_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "tests/engine/io/log_capture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The sprite is blank; the tests tell sprites apart by path alone.
eng::Asset<eng::Sprite> SpriteAsset(const std::string& path) {
  return {path, std::make_shared<eng::Sprite>()};
}

class TrapGameEffectTest : public ::testing::Test {
 protected:
  void Run(float seconds) {
    // Adding a half rounds to the nearest whole frame, so 0.1 s gives 6 frames even if the
    // division falls slightly short.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
  // The caller still has to fill in the lists before it steps the scene. Calling this again adds
  // another trap and points trapObject at the newest.
  TrapGameEffect* Trap(TRAP_ALL kind, float speed) {
    trapObject = scene.CreateObject("Trap");
    auto* trap = trapObject->AddComponent<TrapGameEffect>();
    trap->trap = kind;
    trap->speed = speed;
    return trap;
  }

  eng::Scene scene;
  eng::GameObject* trapObject = nullptr;
};

TEST_F(TrapGameEffectTest, SwitchSpriteFromAThirdSpriteShowsTheFirstThenAlternates) {
  TrapGameEffect* trap = Trap(TRAP_ALL::SWITCHSPRITE, 0.5f);
  auto* renderer = trapObject->AddComponent<eng::SpriteRenderer>();
  // Neither of the two sprites to alternate, so the first swap has to fall back on spr1.
  renderer->sprite = SpriteAsset("art/third");
  trap->spr1 = SpriteAsset("art/one");
  trap->spr2 = SpriteAsset("art/two");
  trap->Sprme = renderer;
  scene.Frame(kFrame);
  EXPECT_EQ(renderer->sprite.path, "art/one");
  Run(0.5f);
  EXPECT_EQ(renderer->sprite.path, "art/two");
  Run(0.5f);
  EXPECT_EQ(renderer->sprite.path, "art/one");
}

TEST_F(TrapGameEffectTest, ActiveContacBlinksItsFirstChildAndWaitsWhileItIsGone) {
  TrapGameEffect* trap = Trap(TRAP_ALL::ACTIVECONTAC, 0.5f);
  eng::GameObject* part = scene.CreateObject("Part", trapObject);
  // A second child, hidden from the start, would show up if the trap moved on to it after losing
  // the first.
  scene.CreateObject("Other", trapObject, false);
  scene.Frame(kFrame);
  EXPECT_EQ(trap->BoxBaoDong.get(), part);
  EXPECT_FALSE(part->activeSelf());  // the first flip is at start
  Run(0.5f);
  EXPECT_TRUE(part->activeSelf());
  scene.Destroy(part);
  // Three intervals of 0.5 s, time enough for several flips if the loop did not check its child.
  Run(1.5f);
  EXPECT_FALSE(trap->BoxBaoDong);
  EXPECT_FALSE(trapObject->FindChild("Other")->activeSelf());  // nothing else is flipped
}

TEST_F(TrapGameEffectTest, ActiveContacWithoutChildrenDoesNothing) {
  TrapGameEffect* trap = Trap(TRAP_ALL::ACTIVECONTAC, 0.5f);
  Run(1.0f);
  EXPECT_FALSE(trap->BoxBaoDong);
  EXPECT_FALSE(eng::Routines::Of(scene).IsRunning(trap->coUpdateDoll));
  // No child means no blink routine is left waiting.
  EXPECT_EQ(eng::Routines::Of(scene).pendingCount(), 0u);
}

TEST_F(TrapGameEffectTest, DollWithoutAHandOnlyCyclesItsPoses) {
  TrapGameEffect* trap = Trap(TRAP_ALL::DOLL, 1.0f);
  eng::GameObject* away = scene.CreateObject("Away", trapObject);
  eng::GameObject* watching = scene.CreateObject("Watching", trapObject, false);
  eng::GameObject* caught = scene.CreateObject("Caught", trapObject, false);
  trap->objectShow = {away, watching, caught};
  // Spells the visible poses as letters, so a comparison with "A" or "W" also proves that the
  // others are hidden.
  auto shown = [&] {
    return std::string(away->activeSelf() ? "A" : "") + (watching->activeSelf() ? "W" : "") +
           (caught->activeSelf() ? "C" : "");
  };
  // Poses change every second, so checks at 0.5, 1.5, 2.5 and 3.5 s fall midway between changes.
  Run(0.5f);
  EXPECT_EQ(shown(), "A");
  Run(1.0f);
  EXPECT_EQ(shown(), "W");
  // The watching pose has a routine of its own, which must be gone again once the figure looks
  // away.
  EXPECT_TRUE(eng::Routines::Of(scene).IsRunning(trap->coUpdateDoll));
  Run(1.0f);
  EXPECT_EQ(shown(), "A");
  EXPECT_FALSE(eng::Routines::Of(scene).IsRunning(trap->coUpdateDoll));
  Run(1.0f);
  EXPECT_EQ(shown(), "W");
}

TEST_F(TrapGameEffectTest, ActiveDelaysBelongToTheControllerAndOutliveTheTrapsObject) {
  // Must exist before the touch, because the delays run on the controller.
  scene.CreateObject("Game")->AddComponent<GameController>();
  TrapGameEffect* trap = Trap(TRAP_ALL::ACTIVE, 0);
  eng::GameObject* shown = scene.CreateObject("Shown", nullptr, false);
  eng::GameObject* hidden = scene.CreateObject("Hidden");
  // Both lists hold an empty entry, at the front here and at the back below, to check that it is
  // skipped.
  trap->objectShow = {eng::Ref<eng::GameObject>(), shown};
  trap->objectOff = {hidden, eng::Ref<eng::GameObject>()};
  trap->delayShow = 0.4f;
  trap->delayOff = 0.2f;
  scene.Frame(kFrame);
  trap->HitMe();
  // Hidden right after the touch: delays run by the trap's own object would stop here.
  trapObject->SetActive(false);
  // 0.3 s lies between the two delays of 0.2 and 0.4 s; the next step reaches 0.5 s, past both.
  Run(0.3f);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(shown->activeSelf());
  Run(0.2f);
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(TrapGameEffectTest, OnlyTrapMoveBaoDongAndActiveReactToATouch) {
  for (TRAP_ALL kind : {TRAP_ALL::SWITCHSPRITE, TRAP_ALL::SETANI, TRAP_ALL::ACTIVECONTAC,
                        TRAP_ALL::TRAPSCALE, TRAP_ALL::DOLL, TRAP_ALL::SHOWHIDE}) {
    // The speed of 10 keeps timed changes out of the 0.1 s observed, so a change there would come
    // from the touch.
    TrapGameEffect* trap = Trap(kind, 10);
    eng::GameObject* show = scene.CreateObject("Show", nullptr, false);
    trap->objectShow = {show};
    trap->delayShow = 0;
    scene.Frame(kFrame);
    // Read after the first frame, since a kind may already have changed the object when it
    // started.
    bool before = show->activeSelf();
    trap->HitMe();
    Run(0.1f);
    EXPECT_EQ(show->activeSelf(), before) << static_cast<int>(kind);
    EXPECT_FALSE(trap->Block) << static_cast<int>(kind);
  }
}

struct UnfitCase {
  const char* name;
  TRAP_ALL kind;
  int entries;  // objects in the list the kind needs matched or filled
  const char* error;
};

// Each case gives one kind a list that does not fit and names the message expected for it.
class UnfitTrapTest : public TrapGameEffectTest, public ::testing::WithParamInterface<UnfitCase> {};

TEST_P(UnfitTrapTest, SaysWhichListDoesNotFitAndDoesNothing) {
  const UnfitCase& c = GetParam();
  LogCapture log;
  TrapGameEffect* trap = Trap(c.kind, 0.1f);
  for (int i = 0; i < c.entries; ++i) {
    eng::GameObject* o = scene.CreateObject("Part");
    // Both lists get the same objects, so one count serves the kinds that read objMove and those
    // that read objectShow.
    trap->objMove.emplace_back(o);
    trap->objectShow.emplace_back(o);
  }
  // One point in pos1 and none in pos2: a slide with one object is short of its second point.
  trap->pos1 = {trapObject->transform()};
  trap->Chay = {eng::Ref<eng::SkeletonAnimation>()};
  Run(0.5f);
  trap->HitMe();
  Run(0.5f);
  // Exactly one line, although the trap ran for a second and was touched: the complaint is not
  // repeated.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("Trap: TrapGameEffect.") + c.error});
  EXPECT_FALSE(trap->Block);
  EXPECT_EQ(eng::Routines::Of(scene).pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnfitTrapTest,
    ::testing::Values(UnfitCase{"SlideWithoutItsPoints", TRAP_ALL::TRAPMOVE, 1,
                                "pos1, pos2: one point each for every entry of objMove"},
                      UnfitCase{"SkeletonWithoutItsName", TRAP_ALL::SETANI, 0,
                                "nameAnim: one name for every skeleton of Chay"},
                      UnfitCase{"FigureWithTwoPoses", TRAP_ALL::DOLL, 2,
                                "objectShow: the figure needs its three poses"},
                      UnfitCase{"BlinkWithNothing", TRAP_ALL::SHOWHIDE, 0,
                                "objectShow: nothing to show and hide"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
