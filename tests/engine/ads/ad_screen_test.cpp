/*
 * Runs the ad screen and the banner inside a real scene and checks what the player meets: the
 * countdown text, the moment the close button appears, how often the close action runs and where
 * things lie in pixels. A test hands the presenter an ad or banner, steps the scene in frames of
 * 0.02 s, then finds the resulting objects by name or path. The screen size is shared by the whole
 * process, so tests that change it put 1080x1920 back at the end.
 */
#include "engine/ads/ad_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/av/av_video_decoder.h"
#include "engine/video/video_player.h"

namespace eng {
namespace {

class AdScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallAvVideoDecoder(); }
  void TearDown() override { VideoDecoders::Install(nullptr); }
  void Run(float seconds) {
    // The small margin absorbs float rounding in the summed time. Without it, Run(0.2f) could take
    // an eleventh frame when ten steps add up to slightly less than 0.2.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) scene_.Frame(0.02f);
  }
  // Also finds an inactive countdown, and returns null when there is no such object or it has no
  // text, so callers can assert on it.
  Text* Countdown() {
    GameObject* o = scene_.FindIncludingInactive("Ad Screen/Countdown");
    return o ? o->GetComponent<Text>() : nullptr;
  }

  Scene scene_;
  ScreenAdPresenter presenter_;
};

TEST_F(AdScreenTest, ARewardedAdCountsItsVideoDownAndClosesOnlyAfterIt) {
  int closes = 0;
  ASSERT_TRUE(presenter_.Present(
      {AdFormat::Rewarded, "rv", "content/video/ad.mp4", "Tinderloft Local"}, [&] { ++closes; }));
  scene_.Frame(0.02f);
  ASSERT_TRUE(scene_.Find(kAdScreenName));
  GameObject* video = scene_.Find("Ad Screen/Video");
  ASSERT_TRUE(video);
  EXPECT_TRUE(video->GetComponent<VideoPlayer>()->isPlaying());
  ASSERT_TRUE(Countdown());
  EXPECT_EQ(Countdown()->text, "Reward in 4");
  EXPECT_FALSE(scene_.Find(kAdScreenCloseButton));

  // A started second counts as a whole one: after about 3.92 s the text still says 1. The next 0.2
  // s pass the end of the video, and only then does the close button exist.
  Run(3.9f);
  EXPECT_EQ(Countdown()->text, "Reward in 1");
  EXPECT_FALSE(scene_.Find(kAdScreenCloseButton));
  Run(0.2f);
  GameObject* close = scene_.Find(kAdScreenCloseButton);
  ASSERT_TRUE(close);
  EXPECT_EQ(Countdown()->text, "Reward earned");
  EXPECT_EQ(closes, 0);

  close->GetComponent<Button>()->Click();
  // The second click comes before the next frame, while the button object can still be reached; it
  // must not run the close action again.
  close->GetComponent<Button>()->Click();
  EXPECT_EQ(closes, 1);
  scene_.Frame(0.02f);
  EXPECT_FALSE(scene_.FindIncludingInactive(kAdScreenName));
}

TEST_F(AdScreenTest, AnAdWhoseVideoCannotPlayStillEndsAndCloses) {
  int closes = 0;
  // Present accepts the ad although its file does not exist. The countdown then runs for
  // kWithoutVideoSeconds, so the player is not left without a way out.
  ASSERT_TRUE(presenter_.Present({AdFormat::Interstitial, "inter", "no/such/video.mp4", ""},
                                 [&] { ++closes; }));
  scene_.Frame(0.02f);
  EXPECT_EQ(Countdown()->text, "3");
  Run(AdScreen::kWithoutVideoSeconds);
  GameObject* close = scene_.Find(kAdScreenCloseButton);
  ASSERT_TRUE(close);
  close->GetComponent<Button>()->Click();
  EXPECT_EQ(closes, 1);
}

TEST_F(AdScreenTest, TheBannerIsAStripAlongTheBottomUntilHidden) {
  presenter_.ShowBanner({"banner", BannerPosition::BottomCenter, Color::White(), "Local"});
  // Showing the same unit twice must leave one banner, which the count of root objects below
  // confirms.
  presenter_.ShowBanner({"banner", BannerPosition::BottomCenter, Color::White(), "Local"});
  scene_.Frame(0.02f);
  int banners = 0;
  for (const auto& root : scene_.roots()) banners += root->name() == kAdBannerName;
  EXPECT_EQ(banners, 1);
  GameObject* strip = scene_.Find("Ad Banner/Strip");
  ASSERT_TRUE(strip);
  auto* rt = strip->GetComponent<RectTransform>();
  // With both vertical anchors at 0, the strip hangs on the bottom edge and sizeDelta.y is its
  // full height, whatever the height of its parent.
  EXPECT_EQ(rt->anchorMin().y, 0);
  EXPECT_EQ(rt->anchorMax().y, 0);
  EXPECT_EQ(rt->sizeDelta().y, kAdBannerHeight);
  presenter_.HideBanner("banner");
  scene_.Frame(0.02f);
  EXPECT_FALSE(scene_.FindIncludingInactive(kAdBannerName));
}

// Once the close button is up, no text of the ad lies under it, on a 9:16 screen and on the
// narrower 9:19.5 one, where the canvas is narrowest.
TEST_F(AdScreenTest, TheCloseButtonCoversNoTextOnAnyScreen) {
  for (Vec2 size : {Vec2{1080, 1920}, Vec2{1080, 2340}}) {
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    ASSERT_TRUE(presenter_.Present({AdFormat::Rewarded, "rv", "no/such/video.mp4", "Local"}, {}));
    scene_.Frame(0.02f);
    Run(AdScreen::kWithoutVideoSeconds + 0.1f);
    GameObject* close = scene_.Find(kAdScreenCloseButton);
    ASSERT_TRUE(close);
    Rect button = close->GetComponent<RectTransform>()->screenRect();
    int texts = 0;
    for (Text* text : scene_.Find(kAdScreenName)->GetComponentsInChildren<Text>()) {
      // The button's own label naturally lies under it, and an empty text draws nothing, so both
      // are left out.
      if (text->transform()->parent() == close->transform() || text->text.empty()) continue;
      Rect r = text->rectTransform()->screenRect();
      // Two rectangles are apart when one ends before the other begins on either axis; edges that
      // just touch count as apart.
      const bool apart = r.x + r.width <= button.x || button.x + button.width <= r.x ||
                         r.y + r.height <= button.y || button.y + button.height <= r.y;
      EXPECT_TRUE(apart) << size.y << " px high: \"" << text->text << "\" under the close button";
      ++texts;
    }
    // Without this count the loop would also pass if it found no texts at all.
    EXPECT_EQ(texts, 3) << "the sponsor, \"Reward earned\" and the caption";
    close->GetComponent<Button>()->Click();
    scene_.Frame(0.02f);
  }
  Screen::SetSize(1080, 1920);
}

// A game keeps the banner's room free before it is up (AdBannerPixelHeight): the strip drawn
// later is exactly that high, on phones taller than 9:16, on 9:16 and on a wide tablet.
TEST_F(AdScreenTest, TheBannerIsAsHighAsPromisedOnEveryScreen) {
  struct Case {
    int width, height;
    float pixels;
  };
  // The expected heights equal 150 times the smaller of width/1080 and height/1920. For 540x1260
  // that is 150 * 0.5 = 75, and for 1440x1920 the height ratio of 1 decides, giving 150 rather
  // than 200.
  for (const Case& c :
       {Case{1080, 1920, 150}, Case{1080, 2340, 150}, Case{540, 1260, 75}, Case{1440, 1920, 150}}) {
    Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(AdBannerPixelHeight(static_cast<float>(c.width), static_cast<float>(c.height)),
                    c.pixels);
    presenter_.ShowBanner({"banner", BannerPosition::BottomCenter, Color::White(), "Local"});
    scene_.Frame(0.02f);
    GameObject* strip = scene_.Find("Ad Banner/Strip");
    ASSERT_TRUE(strip);
    Rect drawn = strip->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(drawn.y, 0, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(drawn.height, c.pixels, 0.01f) << c.width << "x" << c.height;
  }
  Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace eng
