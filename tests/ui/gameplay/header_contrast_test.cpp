// The play header's texts read on every level's background: the level's name and the progress
// strip's numbers, drawn by the software renderer over a level of each theme, keep a contrast of
// 4.5:1 or more against what is drawn behind them, and a number, three digits included, stays
// on its node's light centre. Measured from the pixels: the screen is drawn once with the texts
// and once without, so the second picture is what stands behind each glyph.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/ui/popups/popup_scene.h"
#include "ui/progress/level_progress.h"
#include "ui/progress/progress_item.h"

namespace {

struct ThemeLevel {
  const char* theme;
  int level;  ///< played with every level before it won
};

constexpr float kLeastContrast = 4.5f;
// A pixel is the glyph's own colour within this much per channel (its solid inside, not the
// blended edge), and a pixel the text changes differs from the textless one by more than it.
constexpr int kSameColour = 28;

float Channel(uint8_t v) {
  float c = static_cast<float>(v) / 255;
  return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const uint8_t* p) {
  return 0.2126f * Channel(p[0]) + 0.7152f * Channel(p[1]) + 0.0722f * Channel(p[2]);
}

float Contrast(const uint8_t* a, const uint8_t* b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

bool Near(const uint8_t* a, const uint8_t* b, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

/// What the pixels of one text show.
struct Measured {
  int glyphPixels = 0;        ///< pixels the text turned to (about) its own colour
  float leastContrast = 100;  ///< over those pixels, against the textless picture
  int offCentre = 0;          ///< pixels the text changes whose background is not `centre`
};

class HeaderContrastTest : public PopupSceneTest, public ::testing::WithParamInterface<ThemeLevel> {
 protected:
  /// Compares the two pictures inside the text's rectangle (widened by half, since a node's
  /// number is drawn scaled) and, when centre is given, checks what lies behind every changed
  /// pixel against it.
  static Measured Measure(const eng::Image& with, const eng::Image& without, eng::Text& text,
                          const uint8_t* centre) {
    Measured m;
    eng::Rect r = text.rectTransform()->screenRect();
    const uint8_t ink[3] = {static_cast<uint8_t>(std::lround(text.color.r * 255)),
                            static_cast<uint8_t>(std::lround(text.color.g * 255)),
                            static_cast<uint8_t>(std::lround(text.color.b * 255))};
    int x0 = std::max(0, static_cast<int>(r.x - r.width / 4));
    int x1 = std::min(with.width, static_cast<int>(r.x + r.width * 1.25f));
    int y0 = std::max(0, static_cast<int>(r.y - r.height / 4));
    int y1 = std::min(with.height, static_cast<int>(r.y + r.height * 1.25f));
    for (int y = y0; y < y1; ++y) {
      int row = with.height - 1 - y;  // pictures count rows from the top
      for (int x = x0; x < x1; ++x) {
        const uint8_t* a = with.At(x, row);
        const uint8_t* b = without.At(x, row);
        if (Near(a, b, kSameColour)) continue;  // the text left it as it was
        if (Near(a, ink, kSameColour)) {
          ++m.glyphPixels;
          m.leastContrast = std::min(m.leastContrast, Contrast(ink, b));
        }
        if (centre && !Near(b, centre, kSameColour)) ++m.offCentre;
      }
    }
    return m;
  }
};

TEST_P(HeaderContrastTest, TheNameAndTheNumbersReadOnTheLevelsBackground) {
  const ThemeLevel& c = GetParam();
  eng::HeadlessRenderer screen(1080, 1920);
  ASSERT_TRUE(screen.ok()) << screen.error();
  LoadGame({{"CurrentLevelKey", c.level}, {"LastLevelKey", c.level}});
  screen.Attach(scene_);
  Play(c.level);
  Run(0.5f);
  ASSERT_TRUE(ui().levelProgress && ui().gamePlay && ui().gamePlay->levelName);

  std::vector<eng::Text*> numbers;
  for (auto& item : ui().levelProgress->progressItems) {
    for (eng::Text* t : {item->levelTextPlay.get(), item->levelTextLock.get()}) {
      if (t && t->gameObject()->activeInHierarchy()) numbers.push_back(t);
    }
  }
  ASSERT_FALSE(numbers.empty()) << "the level in play shows its number";
  eng::Text& name = *ui().gamePlay->levelName;
  ASSERT_EQ(name.text, "LEVEL " + std::to_string(c.level));

  auto& render = scene_.Service<eng::RenderService>();
  render.RenderFrame();
  eng::Image with = screen.ReadScreen();
  name.SetEnabled(false);
  for (eng::Text* t : numbers) t->SetEnabled(false);
  render.RenderFrame();
  eng::Image without = screen.ReadScreen();

  Measured m = Measure(with, without, name, nullptr);
  EXPECT_GT(m.glyphPixels, 200) << c.theme << ": the name is drawn in its own colour";
  EXPECT_GE(m.leastContrast, kLeastContrast) << c.theme << ": \"" << name.text << "\"";

  for (eng::Text* t : numbers) {
    eng::Rect r = t->rectTransform()->screenRect();
    // The node's light centre, where the number's middle stands.
    const uint8_t* centre = without.At(static_cast<int>(r.x + r.width / 2),
                                       without.height - 1 - static_cast<int>(r.y + r.height / 2));
    Measured n = Measure(with, without, *t, centre);
    EXPECT_GT(n.glyphPixels, 40) << c.theme << ": number " << t->text << " is drawn";
    EXPECT_GE(n.leastContrast, kLeastContrast) << c.theme << ": number " << t->text;
    EXPECT_EQ(n.offCentre, 0) << c.theme << ": number " << t->text
                              << " reaches past its node's light centre";
  }
}

// Special levels wear the themes other than day; 100 is a day level with a three-digit strip.
INSTANTIATE_TEST_SUITE_P(Themes, HeaderContrastTest,
                         ::testing::Values(ThemeLevel{"day", 1}, ThemeLevel{"day", 100},
                                           ThemeLevel{"night", 11}, ThemeLevel{"dusk", 50},
                                           ThemeLevel{"forest", 80}, ThemeLevel{"ice", 110},
                                           ThemeLevel{"lava", 140}, ThemeLevel{"candy", 170}),
                         [](const ::testing::TestParamInfo<ThemeLevel>& shown) {
                           return std::string(shown.param.theme) + "_level_" +
                                  std::to_string(shown.param.level);
                         });

}  // namespace
