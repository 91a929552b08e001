#include "hand/target_effect/target_effect.h"

#include <string>

#include "hand/register_hand.h"
#include "tests/hand/drag_hand/hand_level.h"

namespace {

// Two more targets on the straight way back from the target at (0, 2) to the hand's start.
std::string LevelWithTarget(const std::string& effect) {
  std::string text = kHandLevel;
  const std::string plain = R"({"type": "SpriteRenderer"}]},)";
  size_t at = text.find(plain);
  text.replace(at, plain.size(), R"({"type": "SpriteRenderer"}, )" + effect + R"(]},
    {"name": "Shown", "active": false},
    {"name": "Removed"},
    {"name": "target", "transform": {"position": [0, -1]},
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4], "isTrigger": true}]},
    {"name": "target", "transform": {"position": [0, -2.5]},
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4], "isTrigger": true}]},)");
  return text;
}

class TargetEffectTest : public HandLevelTest {
 protected:
  void SetUp() override {
    HandLevelTest::SetUp();
    RegisterHand(registry);
  }
  // Drags the hand up to the main target (brushing the other two on the way), lets go, and
  // waits for the verdict.
  void PlayThrough() {
    Hold({0, -8}, 0.1f);
    Drag({0, -8}, {0, -2}, 1.0f);
    Hold({0, -2}, 0.4f);
    Release();
    for (int i = 0; i < 400 && !Find("WinMark")->activeSelf() && !Find("LoseMark")->activeSelf();
         ++i) {
      Idle(kFrame);
    }
  }
  TargetEffect* Effect() const {
    for (const char* path : {"target", "Play/Hand/target"}) {
      eng::GameObject* o = Find(path);
      if (o && o->GetComponent<TargetEffect>()) return o->GetComponent<TargetEffect>();
    }
    return nullptr;
  }
};

TEST_F(TargetEffectTest, ActiveShowsAndRemovesItsObjectsAndWins) {
  Load(LevelWithTarget(R"({"type": "TargetEffect", "target": "ACTIVE", "targetTrue": true,
                           "objectShow": ["Shown", null], "objectOff": [null, "Removed"]})"));
  PlayThrough();
  EXPECT_TRUE(Find("Shown")->activeSelf());
  EXPECT_EQ(Find("Removed"), nullptr);
  EXPECT_TRUE(Find("WinMark")->activeSelf());
}

struct QuotaCase {
  const char* name;
  int quota;
  bool wins;
};

class CollectorTest : public TargetEffectTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(CollectorTest, WinsOnlyWhenTheQuotaWasReached) {
  const QuotaCase& c = GetParam();
  Load(LevelWithTarget(R"({"type": "TargetEffect", "target": "TARGET47", "targetTrue": true,
                           "nbtargetWin": )" +
                       std::to_string(c.quota) + "}"));
  ASSERT_TRUE(Effect());
  PlayThrough();
  TargetEffect* effect = Effect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Hand.get(), hand);
  // Both others were brushed by the hand before the grab, and swept up only on the way back.
  EXPECT_EQ(effect->demtarget, 2);
  EXPECT_EQ(Find("WinMark")->activeSelf(), c.wins);
  EXPECT_EQ(Find("LoseMark")->activeSelf(), !c.wins);
  EXPECT_EQ(Find("target"), nullptr);  // the collected ones are gone
}

INSTANTIATE_TEST_SUITE_P(Quotas, CollectorTest,
                         ::testing::Values(QuotaCase{"ZeroIsNeverMet", 0, false},
                                           QuotaCase{"OneMoreThanTheQuota", 1, true},
                                           QuotaCase{"Exactly", 2, true},
                                           QuotaCase{"Short", 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
