// The one frame loop, driven the three ways the game drives it: by the desktop window's events,
// by a headless run's script and by the scenario runner replaying what the window recorded.
// The same input must give the same frames in all three.

#include "engine/platform/frame_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "app/input_recorder.h"
#include "engine/platform/sdl/desktop_window.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "tests/app/scenario_fixture.h"

namespace app {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// What a player does in one frame, in game pixels (from the bottom left).
struct Touch {
  enum Kind { kMove, kDown, kUp } kind;
  int x, y;
};
using Session = std::map<int64_t, std::vector<Touch>>;

const Session& PlayerSession() {
  static const Session session = {
      {1, {{Touch::kMove, 270, 480}}},
      {3, {{Touch::kDown, 100, 150}}},
      {4, {{Touch::kMove, 110, 170}, {Touch::kMove, 130, 200}}},
      {5, {{Touch::kMove, 160, 240}}},
      {9, {{Touch::kUp, 162, 244}}},
      {12, {{Touch::kDown, 350, 750}, {Touch::kUp, 350, 750}}},  // a tap inside one frame
      {15, {{Touch::kDown, 352, 748}}},
      {16, {{Touch::kUp, 352, 748}, {Touch::kDown, 356, 744}}},  // lift and touch again
      {20, {{Touch::kUp, 360, 740}}},
  };
  return session;
}
constexpr int64_t kFrames = 24;

class FrameLoopTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    ScenarioFixture::TearDown();
  }
  static std::vector<std::string> TakeSeen() {
    std::vector<std::string> seen = PointerProbe::Seen();
    PointerProbe::Seen().clear();
    return seen;
  }
};

void PushWindowEvent(const eng::DesktopWindow& window, const Touch& touch) {
  SDL_Event e{};
  int y = kHeight - touch.y;  // the window counts from the top
  if (touch.kind == Touch::kMove) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window.windowId();
    e.motion.x = touch.x;
    e.motion.y = y;
  } else {
    e.type = touch.kind == Touch::kDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window.windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = touch.kind == Touch::kDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = touch.x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void WriteInput(const Touch& touch) {
  eng::Input::SetPointerPosition({static_cast<float>(touch.x), static_cast<float>(touch.y)});
  if (touch.kind != Touch::kMove) eng::Input::SetButton(0, touch.kind == Touch::kDown);
}

TEST_F(FrameLoopTest, WindowHeadlessAndReplayedScriptSeeTheSameFrames) {
  // 1. The desktop window, its events queued as a player's would be, recorded as the game's
  //    --record does.
  std::string error;
  std::unique_ptr<eng::DesktopWindow> window = eng::DesktopWindow::Open(
      eng::DesktopWindowDef{"test", kWidth, kHeight, kWidth, kHeight, false}, error);
  ASSERT_TRUE(window) << error;
  eng::Input::Reset();
  InputRecorder recorder(RecordingDef{"", 5, kWidth, kHeight});
  std::vector<std::string> inWindow;
  {
    eng::Scene scene;
    scene.CreateObject("Probe")->AddComponent<PointerProbe>();
    window->Attach(scene);
    eng::FrameLoop loop(scene);
    loop.Run(
        [&] {
          if (loop.frames() >= kFrames) return false;
          auto touches = PlayerSession().find(loop.frames());
          if (touches != PlayerSession().end()) {
            for (const Touch& touch : touches->second) PushWindowEvent(*window, touch);
          }
          if (!window->PollEvents()) return false;
          recorder.Observe(loop.frames());
          return true;
        },
        false);
    EXPECT_EQ(loop.frames(), kFrames);
    inWindow = TakeSeen();
  }
  window.reset();
  ASSERT_EQ(inWindow.size(), static_cast<size_t>(kFrames));
  EXPECT_EQ(inWindow[4], "frame 4: held at 130,200");

  // 2. Headless, the same touches written straight into the input snapshot.
  eng::Input::Reset();
  {
    eng::Scene scene;
    scene.CreateObject("Probe")->AddComponent<PointerProbe>();
    eng::HeadlessRenderer headless(kWidth, kHeight);
    ASSERT_TRUE(headless.ok()) << headless.error();
    headless.Run(scene, static_cast<int>(kFrames), [](int frame) {
      auto touches = PlayerSession().find(frame);
      if (touches == PlayerSession().end()) return;
      for (const Touch& touch : touches->second) WriteInput(touch);
    });
  }
  EXPECT_EQ(TakeSeen(), inWindow) << "headless";

  // 3. The scenario runner replaying what the window recorded.
  ScenarioScript script;
  ASSERT_TRUE(ParseScenarioScript(recorder.ScriptText(kFrames), "recorded.json", script, error))
      << error;
  eng::Input::Reset();
  eng::Scene scene;
  scene.CreateObject("Probe")->AddComponent<PointerProbe>();
  ScenarioRunner runner(script, scene, failureText);
  EXPECT_EQ(runner.Run(""), 0) << failureText.str();
  EXPECT_EQ(runner.pendingFrame(), kFrames);
  EXPECT_EQ(TakeSeen(), inWindow) << "replayed script";
}

}  // namespace
}  // namespace app
