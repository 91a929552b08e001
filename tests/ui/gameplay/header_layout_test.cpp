// The play screen's header on the screens we ship for: the level's name, at its longest
// ("LEVEL 270"), is drawn on one line in the room between the back button and the hint button,
// clear of both, on every aspect ratio. Measured as the game draws it: the name's glyphs
// rasterized by the real font at the canvas's scale, placed in the name's rectangle. Below the
// header the level is framed whole between the progress strip and the banner, and the list's
// scroll view and the result popups' buttons stay above the banner.

#include <string>

#include <gtest/gtest.h>

#include "engine/ads/ad_screen.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rasterizer.h"
#include "tests/ui/popups/popup_scene.h"
#include "ui/progress/level_progress.h"

namespace {

struct Screen {
  const char* aspect;
  int width, height;  ///< pixels
};

// Room kept between the name's glyphs and a button, in screen pixels per canvas unit.
constexpr float kClearUnits = 8;

class HeaderLayoutTest : public PopupSceneTest, public ::testing::WithParamInterface<Screen> {};

/// Where the text's glyphs land on the screen, in pixels from the bottom left.
eng::Rect GlyphsOnScreen(eng::Text& text, float pixelsPerUnit) {
  eng::Image glyphs;
  std::string error;
  eng::TextRasterizer* rasterizer = eng::TextRasterizer::Current();
  EXPECT_TRUE(rasterizer) << "the game installs its font rasterizer";
  if (!rasterizer) return {};
  EXPECT_TRUE(rasterizer->Rasterize(text.text, text.StyleFor(pixelsPerUnit), glyphs, error))
      << error;
  eng::Vec2 size{static_cast<float>(glyphs.width) / pixelsPerUnit,
                 static_cast<float>(glyphs.height) / pixelsPerUnit};
  eng::RectTransform& rt = *text.rectTransform();
  eng::Rect local = rt.rect();
  eng::Rect block = text.PlaceBlock(size);
  eng::Rect screen = rt.screenRect();
  return {screen.x + (block.x - local.x) * pixelsPerUnit,
          screen.y + (block.y - local.y) * pixelsPerUnit, block.width * pixelsPerUnit,
          block.height * pixelsPerUnit};
}

TEST_P(HeaderLayoutTest, TheLongestLevelNameStaysClearOfTheButtons) {
  const Screen& screen = GetParam();
  eng::Screen::SetSize(screen.width, screen.height);
  LoadGame({{"CurrentLevelKey", 1}, {"LastLevelKey", 1}});
  Play(1);
  GamePlay& play = *ui().gamePlay;
  ASSERT_TRUE(play.levelName && play.btnBack && play.btnHint);
  eng::Text& name = *play.levelName;
  name.text = "LEVEL 270";
  float scale = name.GetComponentInParent<eng::Canvas>()->scaleFactor();

  eng::Rect glyphs = GlyphsOnScreen(name, scale);
  eng::Rect back = play.btnBack->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
  eng::Rect hint = play.btnHint->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
  float clear = kClearUnits * scale;

  EXPECT_GE(glyphs.x, back.x + back.width + clear)
      << screen.aspect << ": the name reaches the back button";
  EXPECT_LE(glyphs.x + glyphs.width, hint.x - clear)
      << screen.aspect << ": the name reaches the hint button";
  EXPECT_LT(glyphs.height, 1.6f * static_cast<float>(name.fontSize) * scale)
      << screen.aspect << ": the name is one line";
  // The name sits in the header's band, level with the buttons.
  float middle = glyphs.y + glyphs.height / 2;
  EXPECT_GT(middle, hint.y);
  EXPECT_LT(middle, hint.y + hint.height);
}

TEST_P(HeaderLayoutTest, TheProgressStripStandsBelowTheHeader) {
  const Screen& screen = GetParam();
  eng::Screen::SetSize(screen.width, screen.height);
  LoadGame({{"CurrentLevelKey", 1}, {"LastLevelKey", 1}});
  Play(1);
  GamePlay& play = *ui().gamePlay;
  ASSERT_TRUE(ui().levelProgress && play.levelName && play.btnBack);
  eng::Rect strip = ui().levelProgress->GetComponent<eng::RectTransform>()->screenRect();
  eng::Rect back = play.btnBack->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
  eng::Rect name = play.levelName->rectTransform()->screenRect();
  EXPECT_LE(strip.y + strip.height, back.y) << screen.aspect << ": the strip covers the buttons";
  EXPECT_LE(strip.y + strip.height, name.y) << screen.aspect << ": the strip covers the name";
}

// The top of the banner's strip in screen pixels (the ad network's test draws it that high).
float BannerTop(const Screen& screen) {
  return eng::AdBannerPixelHeight(static_cast<float>(screen.width),
                                  static_cast<float>(screen.height));
}

// Every button shown under root lies above the banner.
void ExpectButtonsAbove(eng::GameObject& root, float bannerTop, const char* aspect) {
  int buttons = 0;
  for (eng::Button* b : root.GetComponentsInChildren<eng::Button>()) {
    eng::Rect r = b->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_GE(r.y, bannerTop) << aspect << ": " << b->gameObject()->path()
                              << " reaches under the banner";
    ++buttons;
  }
  EXPECT_GT(buttons, 0) << aspect << ": " << root.path() << " shows its buttons";
}

TEST_P(HeaderLayoutTest, TheLevelShowsBetweenTheStripAndTheBanner) {
  const Screen& screen = GetParam();
  eng::Screen::SetSize(screen.width, screen.height);
  LoadGame({{"CurrentLevelKey", 4}, {"LastLevelKey", 4}});
  Play(4);
  const float bannerTop = BannerTop(screen);
  eng::Rect strip = ui().levelProgress->GetComponent<eng::RectTransform>()->screenRect();
  eng::Camera* camera = eng::Camera::main();
  ASSERT_TRUE(camera && game().levelParent);
  eng::Transform& parent = *game().levelParent->transform();
  const eng::Vec2 half = eng::Vec2{4.5f, 8} * parent.lossyScale().y;
  const eng::Vec2 centre = parent.position().xy();
  eng::Vec3 low = camera->WorldToScreenPoint({centre.x - half.x, centre.y - half.y, 0});
  eng::Vec3 high = camera->WorldToScreenPoint({centre.x + half.x, centre.y + half.y, 0});
  const float slack = 0.5f;  // pixels
  EXPECT_GE(low.y, bannerTop - slack) << screen.aspect << ": under the banner";
  EXPECT_LE(high.y, strip.y + slack) << screen.aspect << ": under the progress strip";
  EXPECT_GE(low.x, -slack) << screen.aspect;
  EXPECT_LE(high.x, screen.width + slack) << screen.aspect;
  // As large as the room allows: it touches the strip and the banner, or both sides.
  const bool fillsHeight = high.y - low.y > strip.y - bannerTop - 2;
  const bool fillsWidth = high.x - low.x > screen.width - 2;
  EXPECT_TRUE(fillsHeight || fillsWidth) << screen.aspect << ": the level is framed smaller "
                                         << "than the room between the strip and the banner";
}

TEST_P(HeaderLayoutTest, TheListAndThePopupsStayAboveTheBanner) {
  const Screen& screen = GetParam();
  eng::Screen::SetSize(screen.width, screen.height);
  LoadGame({{"CurrentLevelKey", 6}, {"LastLevelKey", 6}});
  const float bannerTop = BannerTop(screen);
  eng::GameObject* scroll = scene_.FindIncludingInactive("Canvas/ListLevel/Container/Scroll");
  ASSERT_TRUE(scroll);
  EXPECT_GE(scroll->GetComponent<eng::RectTransform>()->screenRect().y, bannerTop)
      << screen.aspect << ": the list scrolls under the banner";

  Play(6);
  WinAndWaitForPopup();
  Run(1);  // the buttons pop in one after the other
  ExpectButtonsAbove(*winPopup().gameObject(), bannerTop, screen.aspect);
  Play(6);
  LoseAndWaitForPopup();
  Run(1);
  ExpectButtonsAbove(*losePopup().gameObject(), bannerTop, screen.aspect);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeaderLayoutTest,
                         ::testing::Values(Screen{"9:16", 1080, 1920}, Screen{"9:19.5", 1080, 2340},
                                           Screen{"9:21", 1080, 2520}, Screen{"3:4", 1440, 1920}),
                         [](const ::testing::TestParamInfo<Screen>& shown) {
                           std::string n = shown.param.aspect;
                           for (char& c : n)
                             if (c == ':' || c == '.') c = '_';
                           return "aspect_" + n;
                         });

}  // namespace
