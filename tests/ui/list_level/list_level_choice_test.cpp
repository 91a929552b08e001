// Leaving the level list: into play through a level button, or home through the back button.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/button.h"
#include "tests/ui/list_level/list_level_scene.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"

namespace {

class ListLevelChoiceTest : public ListLevelScene {
 protected:
  // Position of the first log line equal to the whole text, or -1 when there is none. Comparing
  // two positions tells which line was written first.
  int IndexOf(const std::string& text) const {
    auto at = std::find(lines.begin(), lines.end(), text);
    return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
  }
};

TEST_F(ListLevelChoiceTest, ChoosingALevelPlaysItThroughTheFadeWithAnAdOnlyAfterLevelThree) {
  struct Case {
    int inPlay;
    int chosen;
    bool interstitial;
  };
  // A level before the one in play, one after it (no ad before level 4), the one in play; each
  // on a row the list shows when it opens on the level in play.
  const Case cases[] = {{10, 7, true}, {3, 5, false}, {4, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("choosing " + std::to_string(c.chosen) + " at " + std::to_string(c.inPlay));
    // Each case needs its own launch. TearDown drops the previous scene, closes the settings and
    // removes the log sink, so no line is recorded twice; lines is cleared separately because
    // TearDown leaves it alone.
    TearDown();
    lines.clear();
    Launch({{"LastLevelKey", 12}, {"CurrentLevelKey", c.inPlay}});
    UIController::instance->home->OnClose();
    list().OnOpen(false);
    const int choiceSounds = ClipsStarted("sound/choice_level");
    // Both counts are taken before the press, so the checks below measure only what the press
    // starts.
    const int gameMusic = ClipsStarted("music/gameplay_");

    // The items are zero-based while levels count from one: level 7 is item 6.
    list().listItemLevel[static_cast<size_t>(c.chosen - 1)]->button->Click();
    EXPECT_EQ(ClipsStarted("sound/choice_level"), choiceSounds + 1) << "at the press";
    EXPECT_EQ(game().currentLevelID, c.inPlay) << "nothing loads before the screen is covered";

    Run(0.6f);
    // One-digit levels are padded, so choosing 7 expects LevelLoaded_07.
    const std::string loaded =
        "LevelLoaded_" + std::string(c.chosen < 10 ? "0" : "") + std::to_string(c.chosen);
    EXPECT_EQ(game().currentLevelID, c.chosen);
    ASSERT_GE(IndexOf(loaded), 0);
    // The level being left decides about the ad, not the chosen one: going from 3 to 5 offers
    // none, going from 10 to 7 does.
    EXPECT_EQ(LinesEqualTo("LoadLevel"), c.interstitial ? 1 : 0);
    // A missing line has position -1 and would count as earlier, so this comparison relies on the
    // count checked just above.
    if (c.interstitial) {
      EXPECT_LT(IndexOf("LoadLevel"), IndexOf(loaded)) << "offered first";
    }
    EXPECT_FALSE(list().container->activeSelf());
    EXPECT_TRUE(UIController::instance->gamePlay->gameObject()->activeSelf());
    EXPECT_EQ(UIController::instance->CurrentState(), State::Play);
    // The choice changes currentLevelID in memory while CurrentLevelKey keeps the value given to
    // Launch. The default 0 matches no case, so a lost key would fail as well.
    EXPECT_EQ(eng::Prefs::GetInt("CurrentLevelKey", 0), c.inPlay) << "the stored keys stay";
    Run(1.5f);
    EXPECT_GT(ClipsStarted("music/gameplay_"), gameMusic);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

// Its button is disabled, and the tap goes to the lock's layer instead: a shake and a short
// sound, and no level.
TEST_F(ListLevelChoiceTest, ALockedLevelCannotBeChosenAndAnswersATap) {
  Launch({{"LastLevelKey", 12}, {"CurrentLevelKey", 12}});
  list().OnOpen(false);
  const int choiceSounds = ClipsStarted("sound/choice_level");
  // With LastLevelKey at 12, level 13 is the first locked one.
  ItemLevel& locked = item(13);
  locked.button->Click();
  // These 36 frames are the same wait in which an accepted choice loads its level, so a late
  // reaction would still be noticed.
  Run(0.6f);
  EXPECT_EQ(ClipsStarted("sound/choice_level"), choiceSounds);
  EXPECT_EQ(ClipsStarted("sound/locked_level"), 0);

  auto* tap = locked.iconLock->GetComponent<eng::Button>();
  ASSERT_TRUE(tap && tap->IsInteractable());
  tap->Click();
  EXPECT_EQ(ClipsStarted("sound/locked_level"), 1);
  EXPECT_EQ(ClipsStarted("sound/choice_level"), choiceSounds);
  Run(0.6f);
  EXPECT_EQ(game().currentLevelID, 12);
  EXPECT_TRUE(list().container->activeSelf());
  EXPECT_FALSE(item(12).iconLock->activeSelf()) << "the frontier has no lock layer over it";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ListLevelChoiceTest, TheBackButtonGoesHomeWithTheMenuMusicAndAnAdOnlyAfterLevelThree) {
  const struct {
    int inPlay;
    bool interstitial;
  } cases[] = {{10, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("at level " + std::to_string(c.inPlay));
    TearDown();
    lines.clear();
    Launch({{"LastLevelKey", 12}, {"CurrentLevelKey", c.inPlay}});
    // Taken after Launch, because each case builds a new scene with its own home screen.
    Home* home = UIController::instance->home.get();
    home->OnClose();
    list().OnOpen(false);
    Run(0.1f);
    // Menu clips started up to here are left out, so only music begun after the press can raise
    // the count.
    const int menuMusic = ClipsStarted("music/menu_");
    auto* back = scene().Find("Canvas/ListLevel/Container/Back");
    ASSERT_NE(back, nullptr);
    back->GetComponent<eng::Button>()->Click();
    Run(1.2f);
    EXPECT_EQ(LinesEqualTo("BackToMainMenu"), c.interstitial ? 1 : 0);
    EXPECT_FALSE(list().container->activeSelf());
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_EQ(UIController::instance->CurrentState(), State::None);
    Run(1.5f);
    EXPECT_GT(ClipsStarted("music/menu_"), menuMusic);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

}  // namespace
