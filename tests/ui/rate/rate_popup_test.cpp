// When the rate popup shows (milestones 5, 15 and 50, once each, never after a rating), how it
// opens and closes, and what the rate button records before the store page opens.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/open_link.h"
#include "tests/ui/rate/rate_scene.h"

namespace {

class RatePopupTest : public RateSceneTest {
 protected:
  // The base class runs first because it opens the settings and builds the scene that the tests
  // use.
  void SetUp() override {
    RateSceneTest::SetUp();
    // The cast is unchecked, so it relies on Install({}) handing back a RecordingLinkOpener.
    recorder = static_cast<eng::RecordingLinkOpener*>(&eng::OpenLink::Install({}));
  }
  void TearDown() override {
    // Takes out an opener that a test installed itself, such as the probe below, so that it does
    // not stay in place for later tests.
    eng::OpenLink::Install({});
    RateSceneTest::TearDown();
  }
  /// The rate check as the popups make it: levelInPlay is the level in play at that moment.
  bool CheckShows(int levelInPlay) {
    // The first Run covers the quarter-second opening delay (18 frames against 15). A popup that
    // showed is closed again and the second Run lets the panel fade, so the next call starts with
    // the popup hidden.
    game->currentLevelID = levelInPlay;
    rate->CheckRateStatus();
    Run(0.3f);
    bool shown = Shown(ratePopup);
    if (shown) ratePopup->OnClose();
    Run(0.3f);
    return shown;
  }

  eng::RecordingLinkOpener* recorder = nullptr;
};

TEST_F(RatePopupTest, EachMilestoneShowsOnceInAnyOrderAndNeverBelowTheHighestShown) {
  struct Step {
    const char* what;
    int levelInPlay;
    bool shows;
    int rateLevelAfter;
  };
  // The level in play is one past the milestone: 6 stands for 5, 16 for 15 and 51 for 50. The
  // check sees only that number, so losing level 16 shows the popup just as winning level 15
  // would. The stored level carries over from step to step, so the order of the rows matters.
  const std::vector<Step> steps = {
      {"won level 4", 5, false, 0},
      {"won level 5", 6, true, 5},
      {"won level 5 again", 6, false, 5},
      {"lost level 6", 6, false, 5},
      {"lost level 16, one after 15", 16, true, 15},
      {"won level 15", 16, false, 15},
      {"won level 49", 50, false, 15},
      {"won level 50", 51, true, 50},
      {"won level 15 after 50", 16, false, 50},
      {"won level 5 after 50", 6, false, 50},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(CheckShows(s.levelInPlay), s.shows) << s.what;
    EXPECT_EQ(RateController::RateLevel(), s.rateLevelAfter) << s.what;
  }
}

TEST_F(RatePopupTest, OpensAQuarterSecondAfterTheDecisionWhichIsStoredAtOnce) {
  game->currentLevelID = 6;
  rate->CheckRateStatus();
  EXPECT_EQ(eng::Prefs::GetInt("RateLevelKey", 0), 5) << "stored with the decision";
  Run(0.2f);
  EXPECT_FALSE(Shown(ratePopup));
  // The first wait is 12 frames. 0.07 s adds 4 (4.2 rounded), so the popup is looked for at frame
  // 16, just past the 15 frames of a quarter second.
  Run(0.07f);
  EXPECT_TRUE(Shown(ratePopup));
  EXPECT_TRUE(Shown(ui->panelPopup.get()));
}

TEST_F(RatePopupTest, TheBoxPopsInWithThePanelAndIsAtZeroAtOnceWhenClosed) {
  ratePopup->OnOpen();
  EXPECT_TRUE(Shown(ratePopup));
  Run(0.25f);
  const float midway = ratePopup->container->transform()->localScale().x;
  EXPECT_GT(midway, 0.5f) << "out-back easing is well on its way halfway";
  EXPECT_NEAR(ui->panelPopup->color.a, UIController::kPanelAlpha, 0.01f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(ratePopup->container->transform()->localScale().x, 1);

  ratePopup->OnClose();
  EXPECT_FALSE(Shown(ratePopup));
  // No frame has run since OnClose, so the scale must be set by the call itself and not by an
  // animation.
  EXPECT_FLOAT_EQ(ratePopup->container->transform()->localScale().x, 0);
  Run(0.3f);
  EXPECT_FALSE(Shown(ui->panelPopup.get())) << "the panel fades out and goes";
}

TEST_F(RatePopupTest, ClosingDuringThePopLeavesTheBoxClosed) {
  ratePopup->OnOpen();
  // Six frames leave the box part-way through its pop. The half second after closing gives a
  // leftover animation time to write a scale again, which would fail the check.
  Run(0.1f);
  ratePopup->OnClose();
  Run(0.5f);
  EXPECT_FLOAT_EQ(ratePopup->container->transform()->localScale().x, 0);
}

// Records whether the rating was stored by the time the store page was asked for.
class StoredRatingProbe final : public eng::LinkOpener {
 public:
  bool Open(const std::string& address, std::string&) override {
    opened.push_back(address);
    // Read inside the call, because after the click the flag would be set whichever came first.
    ratedWhenOpened = RateController::HasRate();
    return true;
  }
  std::vector<std::string> opened;
  bool ratedWhenOpened = false;
};

TEST_F(RatePopupTest, TheRateButtonStoresTheRatingBeforeTheStorePageAndEndsAllShowings) {
  auto probe = std::make_shared<StoredRatingProbe>();
  eng::OpenLink::Install(probe);
  game->currentLevelID = 6;
  rate->CheckRateStatus();
  Run(0.3f);
  ASSERT_TRUE(Shown(ratePopup));

  ratePopup->OnRateButtonClick();
  EXPECT_EQ(probe->opened, std::vector<std::string>{"https://store.invalid/game"});
  EXPECT_TRUE(probe->ratedWhenOpened);
  EXPECT_EQ(eng::Prefs::GetInt("HasRateKey", 0), 1);
  EXPECT_FALSE(Shown(ratePopup));

  EXPECT_FALSE(CheckShows(16)) << "milestone 15 after a rating";
  EXPECT_FALSE(CheckShows(51)) << "milestone 50 after a rating";
  // The two checks after the rating must not move the stored milestone either.
  EXPECT_EQ(RateController::RateLevel(), 5);
}

TEST_F(RatePopupTest, ClosingWithoutRatingKeepsTheLaterMilestones) {
  EXPECT_TRUE(CheckShows(6));
  EXPECT_FALSE(RateController::HasRate());
  EXPECT_TRUE(CheckShows(16));
  EXPECT_TRUE(recorder->opened().empty()) << "only the rate button opens the store page";
}

}  // namespace
