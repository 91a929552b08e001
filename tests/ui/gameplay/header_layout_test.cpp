// The play screen's header on the screens we ship for: the level's name, at its longest
// ("LEVEL 270"), is drawn on one line in the room between the back button and the hint button,
// clear of both, on every aspect ratio. Measured as the game draws it: the name's glyphs
// rasterized by the real font at the canvas's scale, placed in the name's rectangle.

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/image.h"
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

INSTANTIATE_TEST_SUITE_P(Screens, HeaderLayoutTest,
                         ::testing::Values(Screen{"9:16", 1080, 1920}, Screen{"9:19.5", 1080, 2340},
                                           Screen{"3:4", 1440, 1920}),
                         [](const ::testing::TestParamInfo<Screen>& shown) {
                           std::string n = shown.param.aspect;
                           for (char& c : n)
                             if (c == ':' || c == '.') c = '_';
                           return "aspect_" + n;
                         });

}  // namespace
