#include "app/game_app.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/render/sdl/sprite_loader.h"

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
  options.scene = "";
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

TEST_F(GameAppTest, ASecondGameOnTheDataFolderSaysSoInOneLineAndLeavesTheFirstAlone) {
  options.scene = "";
  GameApp first(options);
  ASSERT_TRUE(eng::Prefs::SetInt("LastLevelKey", 7));
  {
    GameApp second(options);
    EXPECT_EQ(second.Run(), 1);
    EXPECT_EQ(second.frames(), 0);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(options.dataDir + " is in use by another copy of the game"));
  // The second copy closed nothing of the first's.
  ASSERT_NE(eng::Prefs::Store(), nullptr);
  EXPECT_EQ(eng::Prefs::GetInt("LastLevelKey"), 7);
  EXPECT_EQ(first.Run(), 0);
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
  {
    GameApp game(options);
    EXPECT_EQ(game.Run(), 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(game.frames(), 0);
    EXPECT_TRUE(game.scene().roots().empty());
  }

  options.scene = folder.File("missing.json");
  GameApp again(options);
  EXPECT_EQ(again.Run(), 1);
  EXPECT_THAT(errors, ElementsAre(HasSubstr("broken.json"), HasSubstr("missing.json")));
}

// The home screen of a later launch at a quarter of the reference resolution: the picture has
// the scene's parts where the scene puts them.
TEST_F(GameAppTest, ScreenshotWritesThePngOfTheLastFrame) {
  options.scene = "Main";
  options.frames = 2;
  options.width = 270;
  options.height = 480;
  options.screenshot = folder.File("title.png");
  GameApp game(options);
  ASSERT_TRUE(eng::Prefs::SetInt("FirstOpenKey", 0));  // not the first run: no straight play
  EXPECT_EQ(game.Run(), 0);
  EXPECT_TRUE(errors.empty()) << errors[0];
  eng::Image shot;
  std::string error;
  ASSERT_TRUE(eng::LoadImageFile(options.screenshot, shot, error)) << error;
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);
  auto near = [&](int x, int y, int r, int g, int b) {
    const uint8_t* p = shot.At(x, y);
    return std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30;
  };
  // Image rows run from the top. The wall's peach at the top, the brick floor at the bottom.
  EXPECT_TRUE(near(135, 10, 255, 227, 194)) << "wall";
  EXPECT_TRUE(near(135, 450, 196, 122, 80)) << "floor";
  // The play button's orange left of its white triangle, the triangle at its centre.
  EXPECT_TRUE(near(118, 287, 255, 123, 84)) << "play button";
  EXPECT_TRUE(near(140, 287, 255, 245, 230)) << "play triangle";
  // The game's logo in its band: letters in a thick dark outline, readable on the light wall.
  int titlePixels = 0;
  for (int y = 125; y < 160; ++y) {
    for (int x = 40; x < 230; ++x) titlePixels += near(x, y, 43, 20, 10);
  }
  EXPECT_GT(titlePixels, 800);
}

class GameAppScriptTest : public GameAppTest {
 protected:
  int RunScript(const std::string& text) {
    WriteFile("script.json", text);
    options.frames.reset();
    options.script = folder.File("script.json");
    GameApp game(options, &out, &failures);
    return game.Run();
  }
  std::ostringstream out;
  std::ostringstream failures;
};

TEST_F(GameAppScriptTest, PlaysTheScriptAndPrintsTheLogAndTheSnapshot) {
  EXPECT_EQ(RunScript(R"({"scene": "Main", "seed": 5, "data": {"keys": {"FirstOpenKey": false}},
      "snapshot": {"objects": ["Canvas/Home"]},
      "steps": [{"press": "Canvas/Home/Play"}, {"expectLog": "LevelLoaded_01", "within": 0.6}]})"),
            0)
      << failures.str();
  EXPECT_EQ(failures.str(), "");
  EXPECT_EQ(eng::Random::CurrentSeed(), 5u);
  std::string text = out.str();
  EXPECT_THAT(text, HasSubstr("[0] random seed 5"));
  // Clicked in frame 1; the fade counts from frame 2 and covers the screen 30 frames on.
  EXPECT_THAT(text, HasSubstr("[31] LevelLoaded_01"));
  size_t at = text.find("snapshot:\n");
  ASSERT_NE(at, std::string::npos);
  eng::Json snapshot = eng::Json::parse(text.substr(at + 10));
  EXPECT_EQ(snapshot["objects"]["Canvas/Home"], "hidden");
  EXPECT_EQ(snapshot["frame"], 32);
}

// Drawn, the strip's canvas sorts in the scene's own layers ("default" in play; an unknown
// layer would be an error line and fail the run) and shows the frontier's orange node.
TEST_F(GameAppScriptTest, TheProgressStripDrawsOverPlay) {
  options.width = 270;
  options.height = 480;
  options.screenshot = folder.File("strip.png");
  EXPECT_EQ(RunScript(R"({"scene": "Main",
      "data": {"keys": {"FirstOpenKey": false, "CurrentLevelKey": 8, "LastLevelKey": 8}},
      "steps": [{"press": "Canvas/Home/Play"}, {"expectLog": "LevelLoaded_08", "within": 1},
                {"wait": 0.6}]})"),
            0)
      << failures.str();
  eng::Image shot;
  std::string error;
  ASSERT_TRUE(eng::LoadImageFile(options.screenshot, shot, error)) << error;
  // The middle node (level 8) stands 260 canvas units below the top, a quarter of that here;
  // its ring is 9 to 12 pixels from its centre.
  const uint8_t* ring = shot.At(135 + 11, 65);
  EXPECT_NEAR(ring[0], 255, 30);
  EXPECT_NEAR(ring[1], 123, 30);
  EXPECT_NEAR(ring[2], 84, 30);
}

TEST_F(GameAppScriptTest, AFailedExpectationExitsNonZeroWithOneLine) {
  EXPECT_EQ(RunScript(R"({"scene": "Main",
      "steps": [{"expectLog": "play pressed", "within": 0.1}]})"),
            1);
  EXPECT_EQ(failures.str(), options.script +
                                ": steps[0] (expectLog): no log line containing \"play "
                                "pressed\" within 0.1 s (by frame 6)\n" +
                                options.script + ": 1 failure(s)\n");
}

TEST_F(GameAppScriptTest, ABrokenScriptIsOneLineAndExitCodeTwo) {
  EXPECT_EQ(RunScript(R"({"steps": [{"tap": [1, 2]}]})"), 2);
  std::string lines = failures.str();
  EXPECT_THAT(lines, HasSubstr("script.json: steps[0]: unknown step \"tap\""));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
}

// Saves and clears the environment variables that say where a display is.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~NoDisplay() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }
  }

 private:
  static constexpr const char* kNames[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::optional<std::string>> saved_;
};

// No display, or one that cannot be reached (SDL would settle on its invisible offscreen
// driver): the window never opens and the run ends at once.
TEST_F(GameAppTest, TheWindowWithoutADisplayIsOneLineNamingHeadlessAndExitCodeOne) {
  struct Case {
    const char* variable;  // set in an environment with no display; null: none
    const char* value;
    const char* says;
  };
  const Case cases[] = {
      {nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"},
      {"DISPLAY", ":999", "DISPLAY=:999 cannot be reached"},
      {"WAYLAND_DISPLAY", "tinderloft-gone-0",
       "WAYLAND_DISPLAY=tinderloft-gone-0 cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    NoDisplay noDisplay;
    if (c.variable) setenv(c.variable, c.value, 1);
    errors.clear();
    options.headless = false;
    GameApp game(options);
    EXPECT_EQ(game.Run(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.says));
    EXPECT_THAT(errors[0], HasSubstr("run with --headless"));
    EXPECT_EQ(game.frames(), 0);
    if (c.variable) unsetenv(c.variable);
  }
}

}  // namespace
}  // namespace app
