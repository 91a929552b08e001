/*
 * Checks the strip of five level nodes shown during play and with the win popup, against a small
 * scene built in code instead of the shipped one. Each table row is written to the settings and
 * the special level list, then OpenAtGame lays out the group and OpenAtWinPopup advances it. After
 * both steps the nodes are read back as a string of letters and compared with the row. The
 * remaining tests cover the canvas order, moving on to the next group, a surplus node and the
 * arithmetic of the groups.
 */
#include "ui/progress/level_progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/section_settings.h"
#include "core/special/special_game_controller.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/progress/progress_item.h"

namespace {

// A node's look, one letter per node:
//   D  done frame with the done mark
//   R  done frame with the number in the playing style (the level in play, replayed)
//   P  play frame with the number in the playing style (the frontier)
//   L  lock frame with the number in the locked style
struct StripCase {
  // Becomes part of the test's name, so it may hold only letters and digits and must be unique in
  // the table.
  const char* name;
  // The highest unlocked level, stored before the strip opens. Levels of the group above it get
  // the lock look.
  int lastLevel;
  // Tells a won last level from one still being played: with lastLevel and currentLevel both 270,
  // the fifth node is R when this is set and P when it is not.
  bool winAllLevel;
  int currentLevel;
  std::vector<int> specialLevels;
  int firstLevel;            // the group shown
  const char* looks;         // after OpenAtGame
  // Set only when the level in play is the frontier. Both rows that show an R have -1 here.
  int playing;               // index of itemPlaying, -1 for none
  // Not the same as having an R among the looks: level 270 after all levels are won shows R, yet
  // expects false.
  bool replay;               // replayLevel
  const char* lookAfterWin;  // after OpenAtWinPopup
};

// Example: with frontier 8 the group is 6 to 10, so 6 and 7 are done, 8 is playing, 9 and 10 are
// locked, which reads DDPLL. The win marks 8 and unlocks 9, giving DDDPL. A replay changes
// nothing, as DDRDD shows. Tests further down pick rows 0, 1 and 2 by index, so their places in
// the table matter.
const StripCase kCases[] = {
    {"FreshInstallLevel1", 1, false, 1, {}, 1, "PLLLL", 0, false, "DPLLL"},
    {"FrontierEightOfSixToTen", 8, false, 8, {}, 6, "DDPLL", 2, false, "DDDPL"},
    {"WinningTheLastNodeChangesNothingElse", 10, false, 10, {}, 6, "DDDDP", 4, false, "DDDDD"},
    {"ReplayOfThreeWithFortyUnlocked", 40, false, 3, {}, 1, "DDRDD", -1, true, "DDRDD"},
    {"LevelTwoSeventyAfterAllWon", 270, true, 270, {}, 266, "DDDDR", -1, false, "DDDDR"},
    {"FrontierTwoSixtyNineUnlocksTheLastLevel",
     269,
     false,
     269,
     {},
     266,
     "DDDPL",
     3,
     false,
     "DDDDP"},
    {"FrontierTwoSeventyBeforeItIsWon", 270, false, 270, {}, 266, "DDDDP", 4, false, "DDDDD"},
    {"SpecialLevelsInTheGroup", 12, false, 12, {11, 13}, 11, "DPLLL", 1, false, "DDPLL"},
};

class LevelProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    ASSERT_TRUE(eng::Prefs::Open(folder_.File("settings.db")));
    special_ = scene_.CreateObject("SpecialGameController")->AddComponent<SpecialGameController>();
    errors_.clear();  // the special table is not part of this fixture; its entries are set below

    eng::RectTransform* root = eng::CreateUiObject(scene_, "Canvas");
    root->gameObject()->AddComponent<eng::Canvas>();
    eng::RectTransform* strip = eng::CreateUiObject(scene_, "LevelProgress", root->gameObject());
    // The strip starts inactive, so the activeSelf check after Open proves that OpenAtGame
    // switched it on.
    strip->gameObject()->SetActive(false);
    strip->gameObject()->AddComponent<eng::Canvas>()->overrideSorting = true;
    progress_ = strip->gameObject()->AddComponent<LevelProgress>();
    // Each frame a different size, so that the native size shows which one is set.
    progress_->levelDoneSprite = Frame(60);
    progress_->levelPlaySprite = Frame(70);
    progress_->levelLockSprite = Frame(50);
    // The special frames are 1.1 times the plain ones (66 to 60, 77 to 70, 55 to 50), the same
    // factor the tests expect for the scale of a special level's number.
    progress_->specialLevelDoneSprite = Frame(66);
    progress_->specialLevelPlaySprite = Frame(77);
    progress_->specialLevelLockSprite = Frame(55);
    for (int i = 0; i < LevelProgress::kGroupSize; ++i) {
      progress_->progressItems.push_back(Node(strip->gameObject(), i));
    }
  }
  void TearDown() override {
    scene_.Clear();
    eng::Prefs::Close();
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }

  static eng::Asset<eng::Sprite> Frame(int pixels) {
    auto sprite = eng::Sprite::Create(eng::Texture::FromImage(eng::Image(pixels, pixels), "frame"));
    sprite->name = "art/frame_" + std::to_string(pixels);
    return {sprite->name, sprite};
  }
  // Builds one node with the four parts the strip switches: frame, done mark and the two number
  // texts. The caller adds it to progressItems, which lets the sixth-node test create one too
  // many.
  ProgressItem* Node(eng::GameObject* strip, int i) {
    eng::GameObject* node =
        eng::CreateUiObject(scene_, "Node" + std::to_string(i), strip)->gameObject();
    ProgressItem* item = node->AddComponent<ProgressItem>();
    item->borderImage =
        eng::CreateUiObject(scene_, "Frame", node)->gameObject()->AddComponent<eng::UiImage>();
    item->doneObj = eng::CreateUiObject(scene_, "Done", node)->gameObject();
    item->levelTextPlay =
        eng::CreateUiObject(scene_, "Play", node)->gameObject()->AddComponent<eng::Text>();
    item->levelTextLock =
        eng::CreateUiObject(scene_, "Lock", node)->gameObject()->AddComponent<eng::Text>();
    return item;
  }

  // The settings and special levels must be in place before OpenAtGame, which is given only the
  // current level. The special list is emptied first so that a second Open in the same test does
  // not inherit the earlier row's entries.
  void Open(const StripCase& c) {
    SectionSettings::SetLastLevel(c.lastLevel);
    SectionSettings::SetWinAllLevel(c.winAllLevel);
    special_->specialLevels.clear();
    for (int level : c.specialLevels) special_->specialLevels.push_back({"special", level});
    progress_->OpenAtGame(c.currentLevel);
  }

  bool IsSpecial(int level) const { return special_->IsSpecialLevel(level); }

  // The look of every node as letters (see StripCase), '?' for a mix that none of them is.
  std::string Looks() const {
    std::string out;
    for (const eng::Ref<ProgressItem>& ref : progress_->progressItems) {
      const ProgressItem& item = *ref;
      const eng::Sprite* frame = item.borderImage->sprite.get();
      // Compares sprite identity, not size, because after a win a node can carry a new sprite at
      // its old size. A special level has to use its special frame, otherwise no letter matches.
      auto is = [&](LevelStatus status) {
        return frame == progress_->FrameSprite(status, IsSpecial(item.levelID)).get();
      };
      bool mark = item.doneObj->activeSelf();
      bool play = item.levelTextPlay->gameObject()->activeSelf();
      bool lock = item.levelTextLock->gameObject()->activeSelf();
      // The four conditions exclude one another, so at most one replaces the '?'. D and R share
      // the done frame and differ only in showing the mark or the number. No expected string
      // contains '?', so a mixed look fails the comparison.
      char look = '?';
      if (is(LevelStatus::Done) && mark && !play && !lock) look = 'D';
      if (is(LevelStatus::Done) && !mark && play && !lock) look = 'R';
      if (is(LevelStatus::Playing) && !mark && play && !lock) look = 'P';
      if (is(LevelStatus::Lock) && !mark && !play && lock) look = 'L';
      out += look;
    }
    return out;
  }

  eng::TempFolder folder_;
  eng::Scene scene_;
  SpecialGameController* special_ = nullptr;
  LevelProgress* progress_ = nullptr;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

class LevelProgressCases : public LevelProgressTest,
                           public ::testing::WithParamInterface<StripCase> {};

TEST_P(LevelProgressCases, LaysOutTheGroupAndAdvancesAfterTheWin) {
  const StripCase& c = GetParam();
  Open(c);
  EXPECT_TRUE(progress_->gameObject()->activeSelf());
  EXPECT_EQ(Looks(), c.looks);
  EXPECT_EQ(progress_->replayLevel, c.replay);
  // The row's -1 is turned into a null pointer here, before it could be used as an index.
  ProgressItem* expectPlaying = c.playing < 0 ? nullptr : progress_->progressItems[c.playing].get();
  EXPECT_EQ(progress_->itemPlaying.get(), expectPlaying);

  std::vector<eng::Vec2> sizes;
  for (size_t i = 0; i < progress_->progressItems.size(); ++i) {
    ProgressItem& item = *progress_->progressItems[i];
    int level = c.firstLevel + static_cast<int>(i);
    EXPECT_EQ(item.levelID, level);
    EXPECT_EQ(item.isSpecialLevel, IsSpecial(level));
    EXPECT_EQ(item.levelProgress.get(), progress_);
    EXPECT_EQ(item.levelTextPlay->text, std::to_string(level));
    EXPECT_EQ(item.levelTextLock->text, std::to_string(level));
    float scale = IsSpecial(level) ? 1.1f : 1.0f;
    EXPECT_FLOAT_EQ(item.levelTextPlay->transform()->localScale().x, scale) << level;
    EXPECT_FLOAT_EQ(item.levelTextLock->transform()->localScale().y, scale) << level;
    // The frame takes its sprite's own size.
    eng::Vec2 size = item.borderImage->rectTransform()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, item.borderImage->sprite->rect.width) << level;
    sizes.push_back(size);
  }

  // Example from the frontier 8 row: node 8 was laid out at 70 with the play frame and stays 70
  // wide after taking the done frame of 60. Node 9 likewise keeps 50 under the play frame of 70.
  progress_->OpenAtWinPopup();
  EXPECT_EQ(Looks(), c.lookAfterWin);
  // The change of look keeps each frame at the size it was laid out with.
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_FLOAT_EQ(progress_->progressItems[i]->borderImage->rectTransform()->sizeDelta().x,
                    sizes[i].x);
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

std::string CaseName(const ::testing::TestParamInfo<StripCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Strip, LevelProgressCases, ::testing::ValuesIn(kCases), CaseName);

TEST_F(LevelProgressTest, CanvasDrawsOverPlayThenWithTheWinPopup) {
  auto* canvas = progress_->GetComponent<eng::Canvas>();
  // Opening sets the layer and order each time, so the third step shows that a load undoes what
  // SetOrderAtWin changed.
  Open(kCases[1]);
  EXPECT_EQ(canvas->sortingLayerName, "default");
  EXPECT_EQ(canvas->sortingOrder, 500);
  progress_->SetOrderAtWin();
  EXPECT_EQ(canvas->sortingLayerName, "Popup");
  EXPECT_EQ(canvas->sortingOrder, 2);
  // The next level's load brings it back over the play screen.
  Open(kCases[2]);
  EXPECT_EQ(canvas->sortingLayerName, "default");
  EXPECT_EQ(canvas->sortingOrder, 500);
  progress_->OnClose();
  EXPECT_FALSE(progress_->gameObject()->activeSelf());
}

TEST_F(LevelProgressTest, TheNextLoadLaysOutTheNextGroup) {
  Open(kCases[2]);  // frontier 10, the last node of 6 to 10
  progress_->OpenAtWinPopup();
  // Open reads only the levels, the win flag and the special list, so the name and the look
  // strings of this row are fillers.
  Open({"After", 11, false, 11, {}, 11, "", 0, false, ""});
  EXPECT_EQ(Looks(), "PLLLL");
  EXPECT_EQ(progress_->progressItems[0]->levelID, 11);
}

// A sixth node has no number of the group to show: the scene is wrong, and says so once.
TEST_F(LevelProgressTest, ASixthNodeIsOneErrorLineAndStaysAsItIs) {
  ProgressItem* sixth = Node(progress_->gameObject(), 5);
  progress_->progressItems.push_back(sixth);
  // Opened twice on purpose: the error must be logged once in total, not once per layout.
  Open(kCases[0]);
  Open(kCases[1]);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "Canvas/LevelProgress: LevelProgress: 6 nodes, but a group has 5; the nodes after the "
            "fifth are left out");
  // The surplus node keeps levelID 0 after both layouts, while the fifth node still gets the last
  // level of the group 6 to 10.
  EXPECT_EQ(sixth->levelID, 0);
  EXPECT_EQ(progress_->progressItems[4]->levelID, 10);
}

// Covers both ends of a group: 5 still belongs to 1, and 6 starts the next. For 268 the start is
// 268 - (267 % 5) = 266.
TEST(LevelProgressGroup, FirstLevelOfGroup) {
  const std::pair<int, int> cases[] = {{1, 1},  {5, 1},     {6, 6},    {7, 6},
                                       {10, 6}, {268, 266}, {270, 266}};
  for (auto [level, first] : cases) EXPECT_EQ(LevelProgress::FirstLevelOfGroup(level), first);
}

}  // namespace
