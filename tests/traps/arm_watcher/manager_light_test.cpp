#include "traps/arm_watcher/manager_light.h"

#include <string>

#include "tests/hand/drag_hand/hand_level.h"
#include "traps/register_traps.h"

namespace {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// The hand level with the watcher on its arm, guarding the trap layer.
std::string WatchedLevel() {
  std::string text = kHandLevel;
  const std::string rope = R"({"type": "MeshRenderer"}]},)";
  text.replace(text.find(rope), rope.size(),
               R"({"type": "MeshRenderer"},
       {"type": "ManagerLight", "Check": true, "hand": "Play/Hand", "layer": 256}]},)");
  return text;
}

class ManagerLightTest : public HandLevelTest {
 protected:
  void SetUp() override {
    HandLevelTest::SetUp();
    RegisterTraps(registry);
    Load(WatchedLevel());
    watcher = Find("Arm")->GetComponent<ManagerLight>();
    ASSERT_TRUE(watcher);
  }
  // A stretch of arm from `from` to `to`, recorded by the watcher as if the rope had made it.
  eng::RopePiece* Stretch(eng::Vec2 from, eng::Vec2 to) {
    eng::GameObject* holder = scene.CreateObject("Stretch", level);
    auto* piece = holder->AddComponent<eng::RopePiece>();
    piece->shoulderPoint().Attach(holder, {from, 0});
    piece->handPoint().Attach(holder, {to, 0});
    watcher->piceSave.emplace_back(piece);
    return piece;
  }
  // A thin upright trap: a stretch across it starts and ends outside it.
  CountingTrap* Trap(eng::Vec2 at) {
    eng::GameObject* trap = AddTrap("Player", at, {0.02f, 0.2f}, true);
    eng::PhysicsWorld::Of(scene).SyncTransforms();
    return trap->AddComponent<CountingTrap>();
  }

  ManagerLight* watcher = nullptr;
};

struct StretchCase {
  const char* name;
  float length;  // world units, straddling the trap
  bool loses;
};

class ShortStretchTest : public ManagerLightTest,
                         public ::testing::WithParamInterface<StretchCase> {};

TEST_P(ShortStretchTest, OnlyStretchesLongerThanFiveHundredthsCross) {
  const StretchCase& c = GetParam();
  CountingTrap* trap = Trap({3, 3});
  Stretch({3 - c.length / 2, 3}, {3 + c.length / 2, 3});
  watcher->CheckEffect();
  EXPECT_EQ(content->BlockLv, c.loses);
  EXPECT_EQ(trap->hits, c.loses ? 1 : 0);
  EXPECT_EQ(watcher->Check, !c.loses);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortStretchTest,
                         ::testing::Values(StretchCase{"just_within", 0.049f, false},
                                           StretchCase{"shorter", 0.03f, false},
                                           StretchCase{"longer", 0.07f, true}),
                         CaseName<StretchCase>);

TEST_F(ManagerLightTest, TwoCrossingsInOneFrameReportOnlyTheNewest) {
  CountingTrap* older = Trap({3, 3});
  CountingTrap* newer = Trap({-3, 3});
  Stretch({2, 3}, {4, 3});
  Stretch({-4, 3}, {-2, 3});
  watcher->CheckEffect();
  EXPECT_EQ(newer->hits, 1);
  EXPECT_EQ(older->hits, 0);
  EXPECT_TRUE(impact->activeSelf());
  EXPECT_NEAR(impact->transform()->position().x, -3.01f, 0.01f) << "at the newer crossing";
  // Once lost, the watcher is off: the older crossing never reports.
  Idle(0.1f);
  EXPECT_EQ(older->hits, 0);
  Idle(0.3f);
  EXPECT_FALSE(impact->activeSelf());
}

TEST_F(ManagerLightTest, ACrossingOfASecondKindTrapClosesTheLevelsModel) {
  AddTrap("Player2", {3, 3}, {0.02f, 0.2f}, true);
  Stretch({2, 3}, {4, 3});
  watcher->CheckEffect();
  EXPECT_TRUE(content->modelClose);
  EXPECT_TRUE(content->BlockLv);
}

TEST_F(ManagerLightTest, ACrossingAfterTheLevelIsDecidedIsIgnored) {
  CountingTrap* trap = Trap({3, 3});
  content->BlockLevel();
  Stretch({2, 3}, {4, 3});
  watcher->CheckEffect();
  EXPECT_EQ(trap->hits, 0);
  EXPECT_TRUE(watcher->Check);
}

struct LimitCase {
  int before;
  int after;
};

class DeleteNeoTest : public ManagerLightTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DeleteNeoTest, LowersTheLimitBySixtyButNotBelowSeventy) {
  eng::GameObject* anchor = Find("Post");
  watcher->neoSave.emplace_back(anchor);
  watcher->gioihan = GetParam().before;
  watcher->DeleteNeo(anchor);
  EXPECT_EQ(watcher->gioihan, GetParam().after);
  for (auto& kept : watcher->neoSave) EXPECT_NE(kept.get(), anchor);
}

INSTANTIATE_TEST_SUITE_P(Limits, DeleteNeoTest,
                         ::testing::Values(LimitCase{190, 130}, LimitCase{130, 70},
                                           LimitCase{100, 70}, LimitCase{70, 70}));

TEST_F(ManagerLightTest, AnAnchorWithoutASpriteIsRecordedOnceAndNeverOutlined) {
  // The post's collider sits on the post itself, so the arm's anchor is its parent, the
  // level's root, which draws nothing.
  Hold({0, -4}, 0.1f);
  Drag({0, -4}, {3.5f, -1}, 0.8f);
  Drag({3.5f, -1}, {3.5f, 1.5f}, 0.5f);
  Drag({3.5f, 1.5f}, {0.5f, 1.5f}, 0.8f);
  Hold({0.5f, 1.5f}, 0.2f);
  ASSERT_GE(hand->hand->pieceCount(), 2) << "the arm should bend round the post";
  // The first piece's anchor is the shoulder, the bend's the level's root: neither draws.
  ASSERT_EQ(watcher->neoSave.size(), 2u);
  EXPECT_EQ(watcher->neoSave[1].get(), level);
  // Back the way it came: the arm straightens, and the anchor stays recorded.
  Drag({0.5f, 1.5f}, {3.5f, 1.5f}, 0.8f);
  Drag({3.5f, 1.5f}, {3.5f, -1}, 0.5f);
  Hold({3.5f, -1}, 0.2f);
  EXPECT_EQ(hand->hand->pieceCount(), 1);
  EXPECT_EQ(watcher->neoSave.size(), 2u);
  EXPECT_EQ(watcher->gioihan, ManagerLight::kBaseLimit);
}

}  // namespace
