// The win popup's progress step and where its buttons lead afterwards, and the same step when
// the lose popup's skip is granted. Levels the content does not ship are played as numbers
// only: their popups open as the game controller would open them.

#include <string>

#include "core/settings/section_settings.h"
#include "engine/ui/button.h"
#include "tests/ui/popups/popup_scene.h"
#include "ui/list_level/item_level.h"
#include "ui/progress/level_progress.h"

namespace {

enum class Way { Next, Replay };
enum class Ending { Won, SkippedAfterLoss };

struct StepCase {
  const char* name;
  int lastLevel;       ///< stored LastLevelKey before the level
  int played;          ///< the level in play
  bool loadedFrom269;  ///< the level loaded last was 269 (playBeforeLastLevel)
  Ending ending;
  Way way;
  // After the step:
  int expectLastLevel;
  int expectCurrentKey;
  bool expectWinAll;
  int expectLevelID;  ///< currentLevelID once the popup has opened (or the skip was granted)
  // After the way on:
  int expectLoaded;  ///< the level LoadLevel was asked for; 0: none, the list opened at its end
  bool expectInterstitial;
};

class ProgressStepTest : public PopupSceneTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  ItemLevel* ListItem(int id) {
    for (auto& item : ui().listLevel->listItemLevel) {
      if (item && item->ID == id) return item.get();
    }
    return nullptr;
  }
};

TEST_P(ProgressStepTest, MovesTheStoredProgressAndLeadsOn) {
  const StepCase& c = GetParam();
  LoadGame({{"LastLevelKey", c.lastLevel}, {"CurrentLevelKey", c.played}});
  // The list has been opened once, so its items exist and the step has something to refresh.
  ui().listLevel->OnOpen(false);
  ui().listLevel->OnClose();
  ui().home->gameObject()->SetActive(false);
  game().currentLevelID = c.played;
  game().playBeforeLastLevel = c.loadedFrom269;
  ClearLog();

  if (c.ending == Ending::Won) {
    winPopup().OnOpen();
  } else {
    losePopup().OnOpen();
    EXPECT_EQ(StoredInt("LastLevelKey"), c.lastLevel) << "a loss alone moves nothing";
    losePopup().OnSkipGranted();
  }
  EXPECT_EQ(StoredInt("LastLevelKey"), c.expectLastLevel);
  EXPECT_EQ(StoredInt("CurrentLevelKey"), c.expectCurrentKey);
  EXPECT_EQ(SectionSettings::WinAllLevel(), c.expectWinAll);
  EXPECT_EQ(game().currentLevelID, c.expectLevelID);
  // The list items of the new frontier and the one before it show their new status.
  if (c.expectLastLevel > c.lastLevel) {
    ItemLevel* frontier = ListItem(c.expectLastLevel);
    ItemLevel* before = ListItem(c.expectLastLevel - 1);
    ASSERT_TRUE(frontier && before);
    EXPECT_TRUE(frontier->iconProcessing->activeSelf()) << "level " << c.expectLastLevel;
    EXPECT_TRUE(before->iconPassing->activeSelf()) << "level " << c.expectLastLevel - 1;
  }
  if (c.ending == Ending::Won) {
    Run(1.05f);
    ClearLog();
    if (c.way == Way::Next) {
      winPopup().OnClickNextLevel();
    } else {
      winPopup().OnClickReplayLevel();
    }
  } else {
    ClearLog();  // the skip's fade started with the grant
  }
  Run(0.6f);
  EXPECT_FALSE(Shown(&winPopup()));
  EXPECT_FALSE(Shown(&losePopup()));
  if (c.expectLoaded > 0) {
    EXPECT_EQ(Lines("LevelLoaded_" + Bridge::LevelText(c.expectLoaded)), 1);
    EXPECT_EQ(game().currentLevelID, c.expectLoaded);
    EXPECT_TRUE(Shown(ui().gamePlay.get()));
    EXPECT_EQ(ui().CurrentState(), State::Play);
  } else {
    EXPECT_EQ(Lines("LevelLoaded_"), 0);
    EXPECT_EQ(game().currentLevelID, 1);
    EXPECT_EQ(StoredInt("CurrentLevelKey"), 1);
    EXPECT_TRUE(Shown(ui().listLevel.get()));
    EXPECT_FALSE(ui().levelProgress->gameObject()->activeSelf());
  }
  EXPECT_EQ(Lines("NextButtonClick"), c.expectInterstitial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressStepTest,
    ::testing::Values(StepCase{"FrontierWinAt12ThenNext", 12, 12, false, Ending::Won, Way::Next, 13,
                               13, false, 13, 13, true},
                      StepCase{"FrontierWinAt12ThenReplay", 12, 12, false, Ending::Won, Way::Replay,
                               13, 13, false, 13, 12, true},
                      StepCase{"ReplayOf10WithLastLevel40", 40, 10, false, Ending::Won, Way::Next,
                               40, 11, false, 11, 11, true},
                      StepCase{"Win269AsTheHighestThenNext", 269, 269, true, Ending::Won, Way::Next,
                               270, 270, false, 270, 270, true},
                      StepCase{"Win269AsTheHighestThenReplay", 269, 269, true, Ending::Won,
                               Way::Replay, 270, 270, false, 270, 269, true},
                      StepCase{"Win270AsTheHighestThenNextOpensTheList", 270, 270, false,
                               Ending::Won, Way::Next, 270, 270, true, 270, 0, false},
                      StepCase{"Win270AsTheHighestThenReplay", 270, 270, false, Ending::Won,
                               Way::Replay, 270, 270, true, 270, 270, true},
                      StepCase{"SkipAt270OpensTheListAtItsEnd", 270, 270, false,
                               Ending::SkippedAfterLoss, Way::Next, 270, 270, true, 270, 0, false},
                      StepCase{"SkipAt8LoadsLevel9WithAnInterstitial", 8, 8, false,
                               Ending::SkippedAfterLoss, Way::Next, 9, 9, false, 9, 9, true},
                      StepCase{"WinAt3ThenNextOffersAtLevel4", 3, 3, false, Ending::Won, Way::Next,
                               4, 4, false, 4, 4, true},
                      StepCase{"WinAt2ThenNextOffersNothing", 2, 2, false, Ending::Won, Way::Next,
                               3, 3, false, 3, 3, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PopupSceneTest, AHomePressAfterAWinKeepsTheProgressAndOpensTheList) {
  LoadGame({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}});
  Play(4);
  WinAndWaitForPopup();
  ClearLog();
  winPopup().OnClickHome();
  Run(0.6f);
  EXPECT_EQ(StoredInt("LastLevelKey"), 5);
  EXPECT_EQ(StoredInt("CurrentLevelKey"), 5);
  EXPECT_EQ(Lines("BackToMainMenu"), 1);
  EXPECT_EQ(LiveLevel(), "");
  EXPECT_TRUE(Shown(ui().listLevel.get()));
  EXPECT_FALSE(Shown(&winPopup()));
  EXPECT_FALSE(ui().levelProgress->gameObject()->activeSelf());
}

TEST_F(PopupSceneTest, NoInterstitialIsOfferedFromLevelsOneToThree) {
  LoadGame({{"LastLevelKey", 3}, {"CurrentLevelKey", 3}});
  Play(3);
  LoseAndWaitForPopup();
  ClearLog();
  losePopup().OnClickReplayLevel();
  Run(0.6f);
  EXPECT_EQ(Lines("LevelLoaded_03"), 1);
  EXPECT_EQ(Lines("NextButtonClick"), 0);
  LoseAndWaitForPopup();
  ClearLog();
  losePopup().OnClickHome();
  Run(0.6f);
  EXPECT_EQ(Lines("BackToMainMenu"), 0);
  EXPECT_TRUE(Shown(ui().listLevel.get()));
}

}  // namespace
