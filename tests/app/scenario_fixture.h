#pragma once
// What runner tests share: a settings store in a temporary folder, every module registered,
// a 1080x1920 screen, and a small scene file with a camera, the pointer probe and a canvas
// with two buttons, one of them under a lid.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/modules.h"
#include "app/scenario_runner.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "tests/app/pointer_probe.h"

namespace app {

// Play sits 300 canvas units below the centre: pixels (540, 660) on this screen.
constexpr const char* kButtonsScene = R"({"roots": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera"}]},
  {"name": "Probe", "components": [{"type": "PointerProbe"}]},
  {"name": "Canvas",
   "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"},
                  {"type": "PlayProbe", "hideOnPlay": ["Canvas/Home"]}],
   "children": [{"name": "Home",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
     "children": [
       {"name": "Play", "components": [
         {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [0, -300]},
         {"type": "Image"},
         {"type": "Button", "onClick": [
           {"target": "Canvas", "component": "PlayProbe", "method": "OnClickPlay"}]}]},
       {"name": "Covered", "components": [
         {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [0, 300]},
         {"type": "Image"}, {"type": "Button"}]},
       {"name": "Lid", "components": [
         {"type": "RectTransform", "sizeDelta": [400, 400], "anchoredPosition": [0, 300]},
         {"type": "Image"}]}]}]}]})";

class ScenarioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    RegisterModules();
    RegisterPointerProbe();
    PointerProbe::Seen().clear();
    eng::Screen::SetSize(1080, 1920);
    eng::Prefs::Open(folder.File("settings.db"));
    Write("buttons.json", kButtonsScene);
  }
  void TearDown() override {
    eng::Prefs::Close();
    eng::Input::Reset();
    eng::Log::SetStderr(true);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder.File(name)) << text;
  }
  /// Parses a script whose "scene" is a file of this folder.
  ScenarioScript Script(const std::string& text) {
    ScenarioScript script;
    std::string error;
    EXPECT_TRUE(ParseScenarioScript(text, "test.json", script, error)) << error;
    if (!script.scene.empty()) script.scene = folder.File(script.scene);
    return script;
  }
  /// Runs a script on a fresh scene; the failure lines land in failures.
  int Play(const ScenarioScript& script) {
    eng::Scene scene;
    ScenarioRunner runner(script, scene, failureText);
    int code = runner.Run("");
    failures = runner.failures();
    snapshot = runner.snapshot();
    frames = runner.pendingFrame();
    return code;
  }

  eng::TempFolder folder;
  std::ostringstream failureText;
  std::vector<std::string> failures;
  eng::Json snapshot;
  int64_t frames = 0;
};

}  // namespace app
