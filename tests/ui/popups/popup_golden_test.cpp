// Each popup as the game draws it over the level it ended, and the rewarded video's screen once
// it may close: the game plays a script headless and writes the last frame, which must match the
// stored picture. The probes say what matters in words: the board covers the world around its
// window, the level shows through the window, the buttons are drawn on the board; the ad's close
// button stands alone, clear of its texts.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/io/temp_folder.h"
#include "engine/render/image.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "tests/engine/render/golden.h"

namespace {

struct Probe {
  const char* what;
  int x, y;  ///< pixels from the top left of the 540 x 960 picture
  int r, g, b;
};

struct GoldenCase {
  const char* name;  ///< tests/ui/popups/golden/<name>.json and .png
  std::vector<Probe> probes;
};

class PopupGoldenTest : public ::testing::TestWithParam<GoldenCase> {
 protected:
  void SetUp() override { eng::Log::SetStderr(false); }
  void TearDown() override { eng::Log::SetStderr(true); }
  eng::TempFolder folder;
};

TEST_P(PopupGoldenTest, ThePopupDrawsOverTheLevel) {
  const GoldenCase& c = GetParam();
  const std::string base = std::string("tests/ui/popups/golden/") + c.name;
  app::AppOptions options;
  options.headless = true;
  options.script = base + ".json";
  options.screenshot = folder.File("shot.png");
  options.dataDir = folder.File("data");
  {
    app::GameApp game(options);
    ASSERT_EQ(game.Run(), 0) << "the script's expectations hold";
  }
  eng::Image shot;
  std::string error;
  ASSERT_TRUE(eng::LoadImageFile(options.screenshot, shot, error)) << error;
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  for (const Probe& p : c.probes) {
    const uint8_t* at = shot.At(p.x, p.y);
    EXPECT_NEAR(at[0], p.r, 24) << p.what;
    EXPECT_NEAR(at[1], p.g, 24) << p.what;
    EXPECT_NEAR(at[2], p.b, 24) << p.what;
  }

  const std::string golden = base + ".png";
  // Font hinting and blending may differ by a step or two between library builds.
  eng::testing::GoldenResult result = eng::testing::CompareWithGoldenFile(shot, golden, 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
}

// The board's cream and the level's wall colour, as the art draws them.
constexpr int kCream[] = {255, 244, 224};

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupGoldenTest,
    ::testing::Values(
        GoldenCase{"win_popup_over_level",
                   {{"board left of the window", 70, 480, kCream[0], kCream[1], kCream[2]},
                    {"board right of the window", 470, 480, kCream[0], kCream[1], kCream[2]},
                    {"board under the buttons", 470, 850, kCream[0], kCream[1], kCream[2]},
                    {"the level's floor in the window", 160, 712, 196, 122, 80},
                    {"the next button's green", 240, 725, 92, 192, 95},
                    {"the replay button's amber", 110, 745, 243, 156, 61}}},
        GoldenCase{"lose_popup_over_level",
                   {{"board left of the window", 70, 480, kCream[0], kCream[1], kCream[2]},
                    {"board right of the window", 470, 300, kCream[0], kCream[1], kCream[2]},
                    {"the level's floor in the window", 200, 700, 196, 122, 80},
                    {"the lose character's body", 440, 660, 255, 123, 84},
                    {"the home button's plum", 380, 745, 142, 79, 110}}},
        GoldenCase{"rewarded_ad_earned",
                   {{"the close button's box, beside its cross", 472, 62, 45, 45, 46},
                    {"the band between the countdown and the close", 420, 38, 13, 13, 20},
                    {"the video's sky", 270, 480, 254, 183, 139},
                    {"the video's sunset band, with nothing on it", 270, 700, 223, 113, 89}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
