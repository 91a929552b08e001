#include "app/game_app.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"

namespace app {
namespace {

using ::testing::HasSubstr;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GameAppTest, HeadlessRunOpensItsFoldersAndStopsAfterTheFrames) {
  eng::TempFolder folder;
  eng::Log::SetStderr(false);
  AppOptions options;
  options.headless = true;
  options.frames = 90;
  options.dataDir = folder.File("data");
  options.seed = 1234;
  {
    GameApp game(options);
    ASSERT_NE(eng::Prefs::Store(), nullptr);
    EXPECT_TRUE(eng::Prefs::Store()->isOpen());
    EXPECT_TRUE(eng::Prefs::SetInt("LastLevelKey", 7));
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(game.frames(), 90);
    EXPECT_EQ(game.scene().clock().frameCount, 90);
    // Fixed frame time: 90 frames are 1.5 s of game time on any machine.
    EXPECT_NEAR(game.scene().clock().time, 1.5, 1e-4);
    EXPECT_EQ(eng::Random::CurrentSeed(), 1234u);
  }
  eng::Log::SetStderr(true);
  EXPECT_EQ(eng::Prefs::Store(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("data/temp")));
  std::string log = ReadAll(folder.File("data/tinderloft.log"));
  EXPECT_THAT(log, HasSubstr("random seed 1234 (replay with --seed 1234)"));
  EXPECT_THAT(log, HasSubstr("stopped after 90 frames"));

  eng::SettingsStore store(eng::SettingsStoreDef{folder.File("data/settings.db")});
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 7);
}

}  // namespace
}  // namespace app
