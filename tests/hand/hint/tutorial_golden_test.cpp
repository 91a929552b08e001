// Level 1 as a new player first sees it: the game starts on a fresh save, opens level 1 at
// once, and 1 s later the tutorial's pointing hand presses over the hint path. The last frame
// must match the stored picture; the probes say in words what a player must be able to see.

#include <string>
#include <vector>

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

constexpr int kHintBlue[] = {31, 95, 209};
constexpr int kInk[] = {43, 20, 10};

TEST(TutorialGoldenTest, TheFirstSecondShowsThePointerOverTheHintPath) {
  eng::Log::SetStderr(false);
  eng::TempFolder folder;
  const std::string base = "tests/hand/hint/golden/level1_first_second";
  app::AppOptions options;
  options.headless = true;
  options.script = base + ".json";
  options.screenshot = folder.File("shot.png");
  options.dataDir = folder.File("data");
  options.width = 540;
  options.height = 960;
  {
    app::GameApp game(options);
    ASSERT_EQ(game.Run(), 0) << "the script's expectations hold";
  }
  eng::Log::SetStderr(true);
  eng::Image shot;
  std::string error;
  ASSERT_TRUE(eng::LoadImageFile(options.screenshot, shot, error)) << error;
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  const std::vector<Probe> probes = {
      {"the pointer's ink outline, left of its finger", 263, 792, kInk[0], kInk[1], kInk[2]},
      {"the pressing pointer's pale face", 270, 813, 228, 228, 228},
      {"a dot of the hint path", 270, 513, kHintBlue[0], kHintBlue[1], kHintBlue[2]},
      {"the thread between two dots", 270, 502, kHintBlue[0], kHintBlue[1], kHintBlue[2]},
      {"the backdrop beside the path", 218, 513, 255, 210, 172},
      {"the white hand inside the marker above the gem", 268, 334, 255, 255, 255},
  };
  for (const Probe& p : probes) {
    const uint8_t* at = shot.At(p.x, p.y);
    EXPECT_NEAR(at[0], p.r, 24) << p.what;
    EXPECT_NEAR(at[1], p.g, 24) << p.what;
    EXPECT_NEAR(at[2], p.b, 24) << p.what;
  }

  // Font hinting and blending may differ by a step or two between library builds.
  eng::testing::GoldenResult result =
      eng::testing::CompareWithGoldenFile(shot, base + ".png", 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
