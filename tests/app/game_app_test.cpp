#include "app/game_app.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ReadAll(const std::string& file) {
  return eng::Resources::ReadFile(file).value_or("");
}

class GameAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    sinkId = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors.push_back(line);
    });
    options.headless = true;
    options.frames = 90;
    options.dataDir = folder.File("data");
  }
  void TearDown() override {
    eng::Log::RemoveSink(sinkId);
    eng::Log::SetStderr(true);
    eng::Resources::SetRoot(savedRoot);
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(folder.File(name)) << text;
  }

  eng::TempFolder folder;
  AppOptions options;
  std::vector<std::string> errors;
  int sinkId = 0;
  std::string savedRoot = eng::Resources::Root();
};

TEST_F(GameAppTest, HeadlessRunOpensItsFoldersAndStopsAfterTheFrames) {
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
  EXPECT_EQ(eng::Prefs::Store(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("data/temp")));
  std::string log = ReadAll(folder.File("data/tinderloft.log"));
  EXPECT_THAT(log, HasSubstr("random seed 1234 (replay with --seed 1234)"));
  EXPECT_THAT(log, HasSubstr("stopped after 90 frames"));
  EXPECT_TRUE(errors.empty());

  eng::SettingsStore store(eng::SettingsStoreDef{folder.File("data/settings.db")});
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 7);
}

constexpr const char* kScene =
    R"({"roots": [{"name": "Canvas", "children": [{"name": "Home"}, {"name": "Popup"}]}]})";

struct SceneCase {
  const char* name;
  bool asResourcePath;  // true: --scene Start under a resource root; false: --scene x/start.json
};

class GameAppSceneTest : public GameAppTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GameAppSceneTest, LoadsTheSceneAndRunsIt) {
  WriteFile("Start.json", kScene);
  if (GetParam().asResourcePath) {
    eng::Resources::SetRoot(folder.path());
    options.scene = "Start";
  } else {
    options.scene = folder.File("Start.json");
  }
  GameApp game(options);
  EXPECT_EQ(game.Run(), 0);
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_NE(game.scene().Find("Canvas/Popup"), nullptr);
  EXPECT_EQ(game.frames(), 90);
}

INSTANTIATE_TEST_SUITE_P(Paths, GameAppSceneTest,
                         ::testing::Values(SceneCase{"ResourcePath", true},
                                           SceneCase{"JsonFile", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameAppTest, BrokenSceneIsOneErrorLineAndNoFrames) {
  WriteFile("broken.json", R"({"roots": [{"name": "Canvas", "children": 3}]})");
  options.scene = folder.File("broken.json");
  GameApp game(options);
  EXPECT_EQ(game.Run(), 1);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(game.frames(), 0);
  EXPECT_TRUE(game.scene().roots().empty());

  options.scene = folder.File("missing.json");
  GameApp again(options);
  EXPECT_EQ(again.Run(), 1);
  EXPECT_THAT(errors, ElementsAre(HasSubstr("broken.json"), HasSubstr("missing.json")));
}

}  // namespace
}  // namespace app
