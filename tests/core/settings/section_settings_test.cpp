/*
 * Checks the stored player progress end to end: typed reads and writes through SectionSettings,
 * the moves made after a win or at startup, and the status a level gets from them. The fixture
 * opens a database in a temporary folder and installs it as the process-wide Prefs store. Tests
 * then seed raw integer keys and read them through the typed functions, or write through those
 * functions and look at the raw integers. Each table row runs with a new fixture, so no progress
 * carries over. The level status table works on plain arguments and needs no store.
 */
#include "core/settings/section_settings.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/level_progress.h"
#include "core/settings/level_status.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"

namespace {

using StoredInts = std::vector<std::pair<const char*, int>>;

class SectionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::Prefs::Use(std::make_unique<eng::SettingsStore>(eng::SettingsStoreDef{file, 0}));
    // Reads still answer with defaults when a store refuses writes, as the rejected-write test
    // shows, so rows that expect defaults could pass on a store that never opened.
    ASSERT_TRUE(eng::Prefs::Store()->isOpen());
  }
  void TearDown() override {
    eng::Prefs::Close();
    eng::Log::SetStderr(true);
  }
  static void Store(const StoredInts& keys) {
    // A failed assertion here leaves only this helper: the calling test is marked failed but
    // carries on.
    for (auto& [key, value] : keys) ASSERT_TRUE(eng::Prefs::SetInt(key, value));
  }

  eng::TempFolder folder;
  // Must stay below folder, because members are initialised in declaration order and this one
  // calls folder.File.
  std::string file = folder.File("settings.db");
};

struct ReadCase {
  const char* name;
  StoredInts stored;
  bool firstOpen;
  int lastLevel;
  int currentLevel;
  bool winAllLevel;
};

class SectionSettingsReadTest : public SectionSettingsTest,
                                public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SectionSettingsReadTest, ReadsStoredKeysWithTheirDefaults) {
  const ReadCase& c = GetParam();
  Store(c.stored);
  EXPECT_EQ(SectionSettings::FirstOpen(), c.firstOpen);
  EXPECT_EQ(SectionSettings::LastLevel(), c.lastLevel);
  EXPECT_EQ(SectionSettings::CurrentLevel(), c.currentLevel);
  EXPECT_EQ(SectionSettings::WinAllLevel(), c.winAllLevel);
}

// With only LastLevelKey at 57, the current level falls back to 57; once CurrentLevelKey holds 10,
// it wins over a last level of 40. A stored 2 reads false even for FirstOpen, whose default is
// true, so a present key is not treated as missing. Reading does not clamp: 300 comes back as 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionSettingsReadTest,
    ::testing::Values(
        ReadCase{"FreshInstall", {}, true, 1, 1, false},
        ReadCase{
            "CurrentLevelFollowsLastLevelWhenAbsent", {{"LastLevelKey", 57}}, true, 57, 57, false},
        ReadCase{"CurrentLevelStored",
                 {{"LastLevelKey", 40}, {"CurrentLevelKey", 10}},
                 true,
                 40,
                 10,
                 false},
        ReadCase{"BoolOfTwoReadsFalseWhateverTheDefault",
                 {{"FirstOpenKey", 2}, {"WinAllLevelKey", 2}},
                 false,
                 1,
                 1,
                 false},
        ReadCase{"BoolOfOne", {{"FirstOpenKey", 1}, {"WinAllLevelKey", 1}}, true, 1, 1, true},
        ReadCase{"OutOfRangeLevelIsUsedUnchanged", {{"LastLevelKey", 300}}, true, 300, 300, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SectionSettingsTest, BoolsAreStoredAsOneOrZeroAndReadBackEveryCall) {
  EXPECT_TRUE(SectionSettings::SetFirstOpen(false));
  EXPECT_TRUE(SectionSettings::SetWinAllLevel(true));
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(eng::Prefs::GetInt("FirstOpenKey", -1), 0);
  EXPECT_EQ(eng::Prefs::GetInt("WinAllLevelKey", -1), 1);
  // Nothing is cached: a write straight to the store shows at the next read.
  eng::Prefs::SetInt("WinAllLevelKey", 0);
  EXPECT_FALSE(SectionSettings::WinAllLevel());
}

TEST_F(SectionSettingsTest, RejectedWriteReportsFalseAndKeepsTheOldValue) {
  // A store that cannot keep anything (its folder does not exist) refuses every write.
  eng::Prefs::Use(std::make_unique<eng::SettingsStore>(
      eng::SettingsStoreDef{folder.File("missing/settings.db"), 0}));
  EXPECT_FALSE(SectionSettings::SetFirstOpen(false));
  EXPECT_FALSE(SectionSettings::SetLastLevel(3));
  // True and 1 are the defaults of an empty store, so neither refused write left its value behind,
  // not even in memory.
  EXPECT_TRUE(SectionSettings::FirstOpen());
  EXPECT_EQ(SectionSettings::LastLevel(), 1);
}

TEST(SectionSettingsKeysTest, CrossPromotionEntryKeys) {
  EXPECT_EQ(SectionSettings::AdsInforKey(0), "adsInfor0");
  EXPECT_EQ(SectionSettings::AdsInforKey(12), "adsInfor12");
}

struct WinCase {
  const char* name;
  int lastLevel;
  bool winAllLevel;
  int playedLevel;
  int expectLastLevel;
  int expectCurrentLevel;
  bool expectWinAllLevel;
};

class AdvanceAfterWinTest : public SectionSettingsTest,
                            public ::testing::WithParamInterface<WinCase> {};

// Compares both the returned progress and the store, so the function has to save exactly what it
// returns.
TEST_P(AdvanceAfterWinTest, MovesStoredProgress) {
  const WinCase& c = GetParam();
  SectionSettings::SetLastLevel(c.lastLevel);
  SectionSettings::SetWinAllLevel(c.winAllLevel);
  ProgressAfterWin after = AdvanceProgressAfterWin(c.playedLevel);
  EXPECT_EQ(after.currentLevel, c.expectCurrentLevel);
  EXPECT_EQ(after.lastLevel, c.expectLastLevel);
  EXPECT_EQ(SectionSettings::LastLevel(), c.expectLastLevel);
  EXPECT_EQ(SectionSettings::CurrentLevel(), c.expectCurrentLevel);
  EXPECT_EQ(SectionSettings::WinAllLevel(), c.expectWinAllLevel);
}

// Winning 40 as the highest level moves both values to 41, while replaying 10 moves only the
// current level, to 11. Level 270 is the last: winning it sets the win-all mark instead of moving
// on. A stored 300 is brought down to 270, but that win does not set the mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceAfterWinTest,
    ::testing::Values(WinCase{"HighestUnlockedUnlocksTheNext", 40, false, 40, 41, 41, false},
                      WinCase{"ReplayMovesOnlyTheLevelInPlay", 40, false, 10, 40, 11, false},
                      WinCase{"LastLevelAsHighestMarksWinAll", 270, false, 270, 270, 270, true},
                      WinCase{"LastLevelButOneWithAllUnlocked", 270, false, 269, 270, 270, false},
                      WinCase{"OutOfRangeLastLevelIsClamped", 300, false, 300, 270, 270, false}),
    [](const auto& param) { return std::string(param.param.name); });

struct StatusCase {
  int level;
  int lastLevel;
  bool winAllLevel;
  LevelStatus expect;
};

class LevelStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LevelStatusTest, FollowsStoredProgress) {
  const StatusCase& c = GetParam();
  EXPECT_EQ(LevelStatusFor(c.level, c.lastLevel, c.winAllLevel), c.expect)
      << "level " << c.level << ", LastLevel " << c.lastLevel << ", WinAllLevel " << c.winAllLevel;
}

// The highest unlocked level counts as Playing even with the win-all mark set, as 40 shows. The
// mark makes a difference only when that level is 270, which then becomes Done.
INSTANTIATE_TEST_SUITE_P(Cases, LevelStatusTest,
                         ::testing::Values(StatusCase{39, 40, false, LevelStatus::Done},
                                           StatusCase{40, 40, false, LevelStatus::Playing},
                                           StatusCase{40, 40, true, LevelStatus::Playing},
                                           StatusCase{41, 40, false, LevelStatus::Lock},
                                           StatusCase{270, 270, false, LevelStatus::Playing},
                                           StatusCase{270, 270, true, LevelStatus::Done},
                                           StatusCase{269, 270, true, LevelStatus::Done}));

TEST_F(SectionSettingsTest, StoredLevelStatusReadsTheStore) {
  Store({{"LastLevelKey", 270}, {"WinAllLevelKey", 1}});
  EXPECT_EQ(StoredLevelStatus(270), LevelStatus::Done);
  eng::Prefs::SetInt("WinAllLevelKey", 0);
  EXPECT_EQ(StoredLevelStatus(270), LevelStatus::Playing);
}

TEST_F(SectionSettingsTest, StartupUnlocksAllOrClearsAStaleWinAll) {
  // The mark is stale because the last level, 100, is below 270. A normal start drops the mark and
  // leaves the level alone.
  Store({{"LastLevelKey", 100}, {"WinAllLevelKey", 1}});
  SettleProgressAtStartup(false);
  EXPECT_FALSE(SectionSettings::WinAllLevel());
  EXPECT_EQ(SectionSettings::LastLevel(), 100);

  // Passing true raises both levels to 270 and sets the mark, which is the consistent state the
  // last step starts from.
  SettleProgressAtStartup(true);
  EXPECT_EQ(SectionSettings::LastLevel(), 270);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 270);
  EXPECT_TRUE(SectionSettings::WinAllLevel());

  // With everything unlocked the win-all mark survives a normal start.
  SettleProgressAtStartup(false);
  EXPECT_TRUE(SectionSettings::WinAllLevel());
}

}  // namespace
