// The video-check popup: open only while no video is ready, one check a second, closing a
// quarter second after a video turns up, the no-video view after the fifth check.

#include <algorithm>

#include "tests/ui/rate/rate_scene.h"

namespace {

class LoadingAdsPopupTest : public RateSceneTest {
 protected:
  /// Runs frames until the popup has made `checks` checks; the frame it made the last one.
  int64_t RunUntilChecks(int checks) {
    for (int i = 0; i < 600 && loadingPopup->countCheck < checks; ++i) scene.Frame(kFrame);
    return frame();
  }
  int Lines(const std::string& text) const {
    auto lines = log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};

TEST_F(LoadingAdsPopupTest, WithoutAVideoItChecksFiveTimesThenShowsTheNoVideoView) {
  loadingPopup->OnOpen();
  EXPECT_TRUE(Shown(loadingPopup));
  EXPECT_TRUE(loadingPopup->isOpen);
  EXPECT_TRUE(Shown(loadingPopup->Loadding.get()));
  EXPECT_FALSE(Shown(loadingPopup->Novideo.get()));
  EXPECT_EQ(Lines("ReloadVideo"), 1);
  EXPECT_TRUE(Shown(ui->panelPopup.get()));

  // One a second, give or take the frame that the float clock's rounding lands on.
  const int64_t first = RunUntilChecks(1);
  for (int check = 2; check <= 4; ++check) {
    EXPECT_NEAR(RunUntilChecks(check) - first, (check - 1) * 60, 1) << "check " << check;
    EXPECT_TRUE(Shown(loadingPopup->Loadding.get())) << "check " << check;
  }
  EXPECT_NEAR(RunUntilChecks(5) - first, 4 * 60, 1);
  EXPECT_FALSE(Shown(loadingPopup->Loadding.get()));
  EXPECT_TRUE(Shown(loadingPopup->Novideo.get()));

  Run(3);
  EXPECT_EQ(loadingPopup->countCheck, 5) << "the checks end with the fifth";
  EXPECT_TRUE(Shown(loadingPopup)) << "it waits for the player to close it";
}

TEST_F(LoadingAdsPopupTest, AVideoThatTurnsUpAtTheThirdCheckClosesItAQuarterSecondLater) {
  loadingPopup->OnOpen();
  RunUntilChecks(2);
  ads.ready = true;
  const int64_t third = RunUntilChecks(3);
  int64_t hiddenAt = -1;
  for (int i = 0; i < 60 && hiddenAt < 0; ++i) {
    scene.Frame(kFrame);
    if (!Shown(loadingPopup)) hiddenAt = frame();
  }
  EXPECT_EQ(hiddenAt - third, 15);
  EXPECT_FALSE(loadingPopup->isOpen);
  Run(0.3f);
  EXPECT_FALSE(Shown(ui->panelPopup.get()));
}

TEST_F(LoadingAdsPopupTest, ItNeverOpensWhileAVideoIsReady) {
  ads.ready = true;
  loadingPopup->OnOpen();
  Run(0.5f);
  EXPECT_FALSE(Shown(loadingPopup));
  EXPECT_FALSE(loadingPopup->isOpen);
  EXPECT_FALSE(Shown(ui->panelPopup.get()));
  EXPECT_EQ(Lines("ReloadVideo"), 0);
}

TEST_F(LoadingAdsPopupTest, ClosingTheNoVideoViewTakesAQuarterSecond) {
  loadingPopup->OnOpen();
  RunUntilChecks(5);
  loadingPopup->OnClose();
  Run(0.2f);
  EXPECT_TRUE(Shown(loadingPopup));
  Run(0.07f);
  EXPECT_FALSE(Shown(loadingPopup));
  EXPECT_FALSE(loadingPopup->isOpen);
}

}  // namespace

namespace {

// A press that asked for a video while none was ready: the popup asks for it once one is, and
// only then.
TEST_F(LoadingAdsPopupTest, AWaitedVideoIsAskedForOnceItTurnsUpAndNotWhenTheWaitEnds) {
  struct Case {
    const char* what;
    int videoAtCheck;   // 0: never
    bool playerCloses;  // the player closes the popup at the second check
    int askedFor;       // rewarded requests made after the popup closed
  };
  const Case cases[] = {{"a video at the third check", 3, false, 1},
                        {"no video at all", 0, false, 0},
                        {"the player gives up first", 3, true, 0}};
  ui->loadingAdsPopup = loadingPopup;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads.ready = false;
    const int before = Lines("ShowReward");
    int paid = 0;
    AskForRewardedVideo([&paid] { ++paid; });
    EXPECT_TRUE(Shown(loadingPopup));
    EXPECT_EQ(Lines("ShowReward"), before) << "no request while nothing is ready";
    RunUntilChecks(2);
    if (c.playerCloses) loadingPopup->OnClose();
    if (c.videoAtCheck) {
      RunUntilChecks(c.videoAtCheck - 1);
      ads.ready = true;
    }
    Run(6);
    EXPECT_EQ(Lines("ShowReward") - before, c.askedFor);
    EXPECT_EQ(paid, 0) << "paid only by the ad scheduler, once the video has closed";
    loadingPopup->OnClose();
    Run(1);
  }
}

}  // namespace
