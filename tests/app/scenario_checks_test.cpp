// The runner's checks of values at any moment (expect, expectNoLog) and its restarts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "tests/app/scenario_fixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;

// Scripts and scenes use the names registered in Reflect, not the numeric values.
enum class ProbeMode { Idle, Chasing };

// One field of each kind that content can set, with a timer that changes some of them.
class FieldProbe : public eng::Component {
 public:
  // The scene sets 2.25, so reading that back shows that the content was applied and not this
  // default.
  float speed = 1.5f;
  bool armed = false;
  ProbeMode mode = ProbeMode::Idle;
  // Written as "Rig" in the scene and read back as the rooted path "/Rig".
  eng::Ref<eng::GameObject> target;
  std::vector<eng::Vec2> points;
  eng::Color tint = eng::Color::White();

  // The names given here are both the keys the scene file sets and the "field" names the scripts
  // probe, so renaming one means changing the JSON texts below too.
  static void Reflect(eng::Fields<FieldProbe>& f) {
    f.Add("speed", &FieldProbe::speed);
    f.Add("armed", &FieldProbe::armed);
    f.Enum("mode", &FieldProbe::mode, {{"Idle", ProbeMode::Idle}, {"Chasing", ProbeMode::Chasing}});
    f.Add("target", &FieldProbe::target);
    f.Add("points", &FieldProbe::points);
    f.Add("tint", &FieldProbe::tint);
  }

 protected:
  // From the scene's tenth frame on it is armed and chasing, and says so once.
  void Update() override {
    // An equality test, so it fires once in a scene's life. The run numbers its frames from 0, so
    // the scene's tenth frame is reported as frame 9. A scene built by a restart counts from the
    // start and arms again.
    if (scene().clock().frameCount == 10) {
      armed = true;
      mode = ProbeMode::Chasing;
      eng::Log::Info("FieldProbe: armed");
    }
  }
};

// Writes a key when the game shuts it down, as a save on quit would.
class SaveOnQuit : public eng::Component {
 protected:
  // The settings store must still be open when the scene is destroyed, or this key is lost.
  void OnDestroy() override { eng::Prefs::SetInt("SavedOnQuit", 1); }
};

constexpr const char* kFieldsScene = R"({"roots": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera"}]},
  {"name": "Rig", "transform": {"position": [1, 2, 0], "scale": [2, 2, 1]},
   "children": [{"name": "Arm", "transform": {"position": [0.5, 0, 0], "rotation": [0, 0, 90]},
     "components": [{"type": "FieldProbe", "speed": 2.25, "target": "Rig",
                     "points": [[1, 2], [3, 4]], "tint": [1, 0, 0, 0.5]},
                    {"type": "SpriteRenderer", "color": [0, 1, 0, 0.5]},
                    {"type": "SaveOnQuit"}]}]},
  {"name": "Canvas",
   "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"},
                  {"type": "CanvasGroup", "alpha": 0.5}],
   "children": [{"name": "Panel", "active": false,
     "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                    {"type": "Image", "color": [1, 1, 1, 0.8]}]}]}]})";

class ScenarioChecksTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    // The scene names these types as text, so they have to be registered before a script loads it.
    auto& registry = eng::ComponentRegistry::Global();
    registry.Register<FieldProbe>("FieldProbe");
    registry.Register<SaveOnQuit>("SaveOnQuit");
    Write("fields.json", kFieldsScene);
  }

  /// Plays with a host whose restart closes the scene and the store as the game's quit does.
  int PlayRestartable(const ScenarioScript& script) {
    // Declared before the runner and captured by reference in the restart, so it outlives both the
    // runner and the calls it makes.
    auto scene = std::make_unique<eng::Scene>();
    RunnerHost host;
    host.restart = [&] {
      // The scene goes first, while the store is open, so that SaveOnQuit can write its key.
      // Opening the same file again then brings that key and the earlier ones to the new scene.
      scene.reset();
      eng::Prefs::Close();
      ++restarts;
      eng::Prefs::Open(folder.File("settings.db"));
      scene = std::make_unique<eng::Scene>();
      // Ownership stays with the local pointer; the runner gets a plain one to go on with, as the
      // scene it was constructed with is gone by now.
      return scene.get();
    };
    ScenarioRunner runner(script, *scene, failureText, host);
    int code = runner.Run("");
    // The runner ends with this method, so its results are copied into the fixture for the test to
    // read.
    failures = runner.failures();
    snapshot = runner.snapshot();
    frames = runner.pendingFrame();
    return code;
  }

  int restarts = 0;
};

// The first steps need no waiting and read frame 0, before the probe arms. In "points.1.0" the
// numbers are indexes from 0: the second point of [[1,2],[3,4]], then its first number, 3. The
// wait for "armed" has to come before "Chasing", as both change in the same Update.
TEST_F(ScenarioChecksTest, ReflectedFieldsOfEveryKindReadBackAsContentWritesThem) {
  ScenarioScript script = Script(R"({"scene": "fields.json", "steps": [
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "speed"}, "equals": 2.25},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "armed"}, "equals": false},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "mode"}, "equals": "Idle"},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "mode"},
     "oneOf": ["Idle", "Chasing"]},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "target"},
     "equals": "/Rig"},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "points.1.0"},
     "equals": 3},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "tint"},
     "near": [1, 0, 0, 0.5], "tolerance": 1e-6},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "armed"}, "equals": true,
     "within": 0.5},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "mode"},
     "equals": "Chasing"},
    {"expect": {"object": "Canvas/Panel", "component": "RectTransform", "field": "sizeDelta"},
     "equals": [200, 100]}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  // The wait for "armed" ended after the frame that armed it (frame 9, the scene's tenth).
  EXPECT_EQ(frames, 10);
}

// Without a "component", the field is one of the object itself. "color" here gives the sprite's
// [0, 1, 0, 0.5], not the probe's tint of [1, 0, 0, 0.5]. "position.0" picks x out of the world
// position.
TEST_F(ScenarioChecksTest, TransformsActivityAndColoursOfObjects) {
  ScenarioScript script = Script(R"({"scene": "fields.json",
    "snapshot": {"transforms": ["Rig/Arm", "Nowhere"]}, "steps": [
    {"expect": {"object": "Rig/Arm", "field": "localPosition"}, "equals": [0.5, 0, 0]},
    {"expect": {"object": "Rig/Arm", "field": "position"}, "near": [2, 2, 0], "tolerance": 1e-5},
    {"expect": {"object": "Rig/Arm", "field": "position.0"}, "in": [1.9, 2.1]},
    {"expect": {"object": "Rig/Arm", "field": "localRotation.2"}, "near": 90, "tolerance": 1e-3},
    {"expect": {"object": "Rig/Arm", "field": "lossyScale"}, "equals": [2, 2, 1]},
    {"expect": {"object": "Rig/Arm", "field": "color"}, "near": [0, 1, 0, 0.5], "tolerance": 1e-6},
    {"expect": {"object": "Canvas/Panel", "field": "activeSelf"}, "equals": false},
    {"expect": {"object": "Canvas/Panel", "field": "activeInHierarchy"}, "equals": false},
    {"expect": {"object": "Canvas/Panel", "field": "alpha"}, "near": 0.4, "tolerance": 1e-6}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  // An object that is not in the scene is marked in the snapshot and does not fail the run.
  EXPECT_EQ(snapshot["transforms"]["Nowhere"], "missing");
  EXPECT_EQ(snapshot["transforms"]["Rig/Arm"]["lossyScale"], eng::Json::parse("[2, 2, 1]"));
  EXPECT_EQ(snapshot["transforms"]["Rig/Arm"]["activeInHierarchy"], true);
}

// Four frames at 60 per second make 4/60, about 0.0667 s. A key that was never set reads as null
// instead of failing the step, and an inactive object reads as "hidden".
TEST_F(ScenarioChecksTest, SnapshotPathsReadTheSnapshotAsItIsNow) {
  ScenarioScript script = Script(R"({"scene": "fields.json",
    "data": {"keys": {"LastLevelKey": 12}}, "steps": [
    {"waitFrames": 4},
    {"expect": "frame", "equals": 4},
    {"expect": "time", "near": 0.0667, "tolerance": 1e-3},
    {"expect": "keys.LastLevelKey", "equals": 12},
    {"expect": "keys.Missing", "equals": null},
    {"expect": "objects.Canvas/Panel", "equals": "hidden"}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
}

// A failed expectation does not end the run, so all ten steps report. Step 2 waits 0.05 s, which
// is 3 frames, so it and the steps after it report frame 3. Each cause has its own wording: a
// missing object, a known component the object lacks, an unregistered type, an unknown field and
// an index past the end.
TEST_F(ScenarioChecksTest, AFailedExpectationNamesStepProbeFoundAndExpected) {
  ScenarioScript script = Script(R"({"scene": "fields.json", "steps": [
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "speed"}, "equals": 3},
    {"expect": {"object": "Rig/Arm", "field": "position.1"}, "near": 5, "tolerance": 0.1},
    {"expect": "frame", "in": [100, 200], "within": 0.05},
    {"expect": {"object": "Rig/Gone", "field": "position"}, "equals": 1},
    {"expect": {"object": "Rig/Arm", "component": "DragHand", "field": "move"}, "equals": true},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "fast"}, "equals": 1},
    {"expect": {"object": "Rig/Arm", "component": "Nonsense", "field": "a"}, "equals": 1},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "points.7"},
     "equals": 1},
    {"expect": "hand.position", "equals": 1},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "mode"},
     "oneOf": ["Chasing", 3]}]})");
  EXPECT_EQ(Play(script), 1);
  EXPECT_THAT(
      failures,
      ElementsAre(
          "test.json: steps[0] (expect): Rig/Arm FieldProbe.speed is 2.25 at frame 0, expected "
          "equals 3",
          "test.json: steps[1] (expect): Rig/Arm position.1 is 2.0 at frame 0, expected near 5 "
          "(within 0.1)",
          "test.json: steps[2] (expect): frame is 3 within 0.05 s (by frame 3), expected in "
          "[100,200]",
          "test.json: steps[3] (expect): Rig/Gone position: no object at \"Rig/Gone\" at frame "
          "3, expected equals 1",
          "test.json: steps[4] (expect): Rig/Arm DragHand.move: Rig/Arm has no DragHand at frame "
          "3, expected equals true",
          "test.json: steps[5] (expect): Rig/Arm FieldProbe.fast: FieldProbe has no field "
          "\"fast\" at frame 3, expected equals 1",
          "test.json: steps[6] (expect): Rig/Arm Nonsense.a: no component type \"Nonsense\" is "
          "registered at frame 3, expected equals 1",
          "test.json: steps[7] (expect): Rig/Arm FieldProbe.points.7: FieldProbe.points has no "
          "\"7\" (its value is [[1.0,2.0],[3.0,4.0]]) at frame 3, expected equals 1",
          "test.json: steps[8] (expect): hand.position: the snapshot has no \"hand\" now at "
          "frame 3, expected equals 1",
          "test.json: steps[9] (expect): Rig/Arm FieldProbe.mode is \"Idle\" at frame 3, "
          "expected one of [\"Chasing\",3]"));
}

// Without "for" the step searches the log since the start; with it, the coming stretch. In the
// quiet script 0.1 s is 6 frames, so that step ends before the line of frame 9. Its last step
// passes although the line has been logged by then, because it looks ahead from frame 16.
TEST_F(ScenarioChecksTest, ExpectNoLogLooksBackOrAhead) {
  // Nothing yet since the start, nothing in the next 0.1 s; then the line comes in the tenth frame.
  ScenarioScript quiet = Script(R"({"scene": "fields.json", "steps": [
    {"expectNoLog": "FieldProbe: armed"},
    {"expectNoLog": "FieldProbe: armed", "for": 0.1},
    {"waitFrames": 10},
    {"expectNoLog": "FieldProbe: armed", "for": 0.5}]})");
  EXPECT_EQ(Play(quiet), 0) << failureText.str();

  ScenarioScript loud = Script(R"({"scene": "fields.json", "steps": [
    {"expectNoLog": "FieldProbe: armed", "for": 0.5},
    {"expectNoLog": "armed"}]})");
  EXPECT_EQ(Play(loud), 1);
  // The first step meets the line while waiting, the second finds the same one looking back, so
  // both name frame 9.
  EXPECT_THAT(failures,
              ElementsAre("test.json: steps[0] (expectNoLog): a log line contains \"FieldProbe: "
                          "armed\" (frame 9: FieldProbe: armed)",
                          "test.json: steps[1] (expectNoLog): a log line contains \"armed\" "
                          "(frame 9: FieldProbe: armed)"));
}

// The second wait for the armed line must be met by the new scene: 12 frames before the restart
// and 10 after it make 22. Had the old line counted, the frame would still be 12. "armed" reading
// false right after the restart shows that the objects were built anew.
TEST_F(ScenarioChecksTest, RestartQuitsAsTheWindowDoesAndTheRunGoesOn) {
  ScenarioScript script = Script(R"({"scene": "fields.json",
    "data": {"keys": {"LastLevelKey": 12}}, "steps": [
    {"waitFrames": 12},
    {"expectLog": "FieldProbe: armed"},
    {"restart": true},
    {"expectKey": "LastLevelKey", "value": 12},
    {"expectKey": "SavedOnQuit", "value": 1},
    {"expect": {"object": "Rig/Arm", "component": "FieldProbe", "field": "armed"},
     "equals": false},
    {"expectLog": "FieldProbe: armed", "within": 0.5},
    {"expect": "frame", "equals": 22}]})");
  EXPECT_EQ(PlayRestartable(script), 0) << failureText.str();
  EXPECT_EQ(restarts, 1);
  // The run's frames go on; the new scene's own clock started again.
  EXPECT_EQ(snapshot["frame"], 22);
  // Ten frames of the new scene, about 0.167 s, and not the 22 of the run.
  EXPECT_NEAR(snapshot["time"].get<double>(), 10.0 / 60, 1e-6);

  // Without a host that can restart, the step fails and says why.
  EXPECT_EQ(Play(Script(R"({"scene": "fields.json", "steps": [{"restart": true}]})")), 1);
  // Play is used here instead of PlayRestartable, so no restart function is supplied.
  EXPECT_THAT(failures,
              ElementsAre("test.json: steps[0] (restart): this run cannot restart the game"));
}

}  // namespace
}  // namespace app
