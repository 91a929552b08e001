#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "app/snapshot.h"
#include "tests/app/scenario_fixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Logs one error line when it starts: content that goes wrong while the game runs on.
class ErrorOnStart : public eng::Component {
 protected:
  void Start() override { eng::Log::Error("ErrorOnStart: something broke"); }
};

// Asks the run to stop once it has seen a number of frames, as a signal handler would.
class StopAfterFrames : public eng::Component {
 public:
  static inline std::atomic<bool> stop{false};
  int frames = 0;
  static void Reflect(eng::Fields<StopAfterFrames>& f) {
    f.Add("frames", &StopAfterFrames::frames);
  }

 protected:
  void Update() override {
    if (--frames == 0) stop = true;
  }
};

using ScenarioRunnerTest = ScenarioFixture;

TEST_F(ScenarioRunnerTest, PressClicksThroughTheInterfaceAndTheWorldDoesNotSeeIt) {
  ScenarioScript script = Script(R"({"scene": "buttons.json", "steps": [
    {"press": "Canvas/Home/Play"},
    {"expectLog": "PlayProbe: play pressed"},
    {"expectHidden": "Canvas/Home"},
    {"expectShown": "Canvas"}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(frames, 2);  // pressed in one frame, released over the button in the next
  // The interface took the press: the world read no press and no release.
  EXPECT_THAT(PointerProbe::Seen(), ElementsAre("frame 0: held at 540,660", "frame 1: at 540,660"));
}

TEST_F(ScenarioRunnerTest, EachFailedExpectationIsOneLineAndTheRunGoesOn) {
  ScenarioScript script = Script(R"({"scene": "buttons.json", "steps": [
    {"expectLog": "never said", "within": 0.5},
    {"expectShown": "Canvas/Home/Nope"},
    {"expectHidden": "Canvas/Home"},
    {"expectKey": "LastLevelKey", "value": 5},
    {"press": "Canvas/Home/Covered"},
    {"untilFrame": 10},
    {"atFrame": 3, "move": [1, 1]},
    {"press": "Canvas/Home/Play"},
    {"expectLog": "play pressed"}]})");
  EXPECT_EQ(Play(script), 1);
  EXPECT_THAT(
      failures,
      ElementsAre(
          "test.json: steps[0] (expectLog): no log line containing \"never said\" within 0.5 s "
          "(by frame 30)",
          "test.json: steps[1] (expectShown): Canvas/Home/Nope is missing, expected shown",
          "test.json: steps[2] (expectHidden): Canvas/Home is shown, expected hidden",
          "test.json: steps[3] (expectKey): stored key LastLevelKey is absent, expected 5",
          "test.json: steps[4] (press): the pointer at (540, 1260) lands on Canvas/Home/Lid, "
          "not on Canvas/Home/Covered",
          "test.json: steps[5] (untilFrame): frame 10 has passed (frame 30 is next)",
          "test.json: steps[6] (move): atFrame 3 has passed (frame 30 is next)"));
  // Each line went out as it happened; the steps after the failures still ran, and held.
  std::string joined;
  for (const std::string& line : failures) joined += line + "\n";
  EXPECT_EQ(failureText.str(), joined);
}

TEST_F(ScenarioRunnerTest, MovesAreInterpolatedPerFrameAndWorldPointsGoThroughTheCamera) {
  ScenarioScript script = Script(R"({"scene": "buttons.json", "steps": [
    {"down": [100, 100]},
    {"move": [400, 100], "frames": 3},
    {"up": true},
    {"waitFrames": 1},
    {"down": {"world": [3, 2]}},
    {"up": true}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  // The down keeps its own frame and point before the move; down and up with nothing between
  // them are a tap inside one frame. The camera shows 19.2 units over 1920 pixels.
  EXPECT_THAT(PointerProbe::Seen(),
              ElementsAre("frame 0: down held at 100,100", "frame 1: held at 200,100",
                          "frame 2: held at 300,100", "frame 3: held at 400,100",
                          "frame 4: up at 400,100", "frame 5: down up at 840,1160"));
}

TEST_F(ScenarioRunnerTest, LevelPointsGoThroughWhereTheLevelStandsAndItsScale) {
  // A level shrunk to half and moved, as a screen narrower than 9:16 places it.
  Write("level.json", R"({"roots": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera"}]},
    {"name": "Probe", "components": [{"type": "PointerProbe"}]},
    {"name": "LevelParent", "transform": {"position": [1, 0], "scale": [0.5, 0.5, 1]},
     "children": [{"name": "lv1", "transform": {"position": [0, 2]}}]}]})");
  ScenarioScript script = Script(R"({"scene": "level.json", "steps": [
    {"down": {"level": [4, -2]}}, {"up": true}, {"waitFrames": 1},
    {"down": {"world": [4, -2]}}, {"up": true}]})");
  eng::Scene scene;
  RunnerHost host;
  host.levelInPlay = [&scene] { return scene.Find("LevelParent/lv1")->transform(); };
  ScenarioRunner runner(script, scene, failureText, host);
  EXPECT_EQ(runner.Run(""), 0) << failureText.str();
  // Level (4, -2) is (4, 0) on the parent, half that and one unit right in the world: (3, 0),
  // at 100 pixels a unit from the centre. The world point is taken as it is.
  EXPECT_THAT(PointerProbe::Seen(),
              ElementsAre("frame 0: down up at 840,960", "frame 1: down up at 940,760"));

  // Without a level in play a level point is one line, and the run goes on.
  ScenarioScript alone = Script(R"({"scene": "level.json", "steps": [
    {"down": {"level": [0, 0]}}, {"expectShown": "Probe"}]})");
  eng::Scene empty;
  host.levelInPlay = [] { return nullptr; };
  ScenarioRunner without(alone, empty, failureText, host);
  EXPECT_EQ(without.Run(""), 1);
  EXPECT_THAT(without.failures(),
              ElementsAre("test.json: steps[0] (down): no level in play to place a level point "
                          "with"));
}

TEST_F(ScenarioRunnerTest, DataStartsFreshWithThePresetKeysAndTheSnapshotReportsThem) {
  eng::Prefs::SetInt("Leftover", 3);
  ScenarioScript script = Script(R"({"scene": "buttons.json",
    "data": {"keys": {"LastLevelKey": 12, "Volume": 0.5, "Name": "Ana", "SoundKey": false}},
    "snapshot": {"keys": ["LastLevelKey", "Volume", "Name", "SoundKey", "Leftover"],
                 "objects": ["Canvas/Home", "Canvas/Home/Play", "Nowhere"]},
    "steps": [{"expectKey": "LastLevelKey", "value": 12}, {"expectKey": "SoundKey", "value": 0},
              {"expectKey": "Leftover", "value": null}, {"press": "Canvas/Home/Play"}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  EXPECT_EQ(snapshot["frame"], 2);
  EXPECT_EQ(snapshot["keys"], eng::Json::parse(R"({"LastLevelKey": 12, "Volume": 0.5, "Name": "Ana",
                                 "SoundKey": 0, "Leftover": null})"));
  EXPECT_EQ(snapshot["objects"], eng::Json::parse(R"({"Canvas/Home": "hidden",
      "Canvas/Home/Play": "hidden", "Nowhere": "missing"})"));

  // Not fresh: what the store holds stays.
  ScenarioScript keep = Script(R"({"data": {"fresh": false},
    "steps": [{"expectKey": "Name", "value": "Ana"}]})");
  EXPECT_EQ(Play(keep), 0) << failureText.str();
}

TEST_F(ScenarioRunnerTest, ErrorLinesFailTheRunUnlessAllowed) {
  eng::ComponentRegistry::Global().Register<ErrorOnStart>("ErrorOnStart");
  Write("erring.json", R"({"roots": [{"name": "E", "components": [{"type": "ErrorOnStart"}]}]})");
  EXPECT_EQ(Play(Script(R"({"scene": "erring.json", "steps": [{"wait": 0.1}]})")), 1);
  EXPECT_THAT(failures,
              ElementsAre("test.json: error line at frame 0: ErrorOnStart: something broke"));

  EXPECT_EQ(Play(Script(R"({"scene": "erring.json", "allowErrors": true,
                             "steps": [{"expectLog": "something broke", "within": 0.1}]})")),
            0);
  EXPECT_TRUE(failures.empty());
}

TEST_F(ScenarioRunnerTest, AStopRequestEndsTheRunBetweenFramesWithOneLine) {
  eng::ComponentRegistry::Global().Register<StopAfterFrames>("StopAfterFrames");
  Write("stopping.json",
        R"({"roots": [{"name": "S", "components": [{"type": "StopAfterFrames", "frames": 5}]}]})");
  ScenarioScript script =
      Script(R"({"scene": "stopping.json", "steps": [{"wait": 600}, {"expectShown": "S"}]})");
  StopAfterFrames::stop = false;
  eng::Scene scene;
  RunnerHost host;
  host.stopRequested = [] { return StopAfterFrames::stop.load(); };
  ScenarioRunner runner(script, scene, failureText, host);
  EXPECT_EQ(runner.Run(""), 1);
  // The fifth frame asked; the sixth never ran, nor did the steps after the wait.
  EXPECT_THAT(runner.failures(), ElementsAre("test.json: stopped by a signal at frame 5"));
  EXPECT_EQ(runner.pendingFrame(), 5);
  EXPECT_EQ(runner.snapshot()["frame"], 5);
}

TEST_F(ScenarioRunnerTest, ContentThatDoesNotLoadStopsTheRunWithItsReason) {
  EXPECT_EQ(Play(Script(R"({"scene": "missing.json", "steps": [{"wait": 1}]})")), 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("the content did not load: "));
  EXPECT_THAT(failures[0], HasSubstr("missing.json: cannot read the file"));
  EXPECT_EQ(frames, 0);
}

}  // namespace
}  // namespace app
