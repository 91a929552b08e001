#include "app/input_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/platform/frame_loop.h"
#include "tests/app/scenario_fixture.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// What a backend writes into eng::Input during one frame, in order.
using FrameInput = std::function<void()>;

void At(float x, float y) {
  eng::Input::SetPointerPosition({x, y});
}
void Press(bool down) {
  eng::Input::SetButton(0, down);
}

using InputRecorderTest = ScenarioFixture;

// A desktop session as the window would feed it, frame by frame, including what only a real
// event queue does: a tap inside one frame, a lift and a new touch inside one frame, moves
// without the button, and frames with several events.
TEST_F(InputRecorderTest, ARecordedSessionReplaysHeadlessFrameForFrame) {
  std::map<int, FrameInput> session = {
      {0, [] { At(540, 960); }},
      {3,
       [] {
         At(200.5f, 300.25f);
         Press(true);
       }},
      {4,
       [] {
         At(210, 320);
         At(230, 350);
       }},
      {5, [] { At(260, 390); }},
      {9,
       [] {
         At(262, 395);
         Press(false);
       }},
      {12,
       [] {
         At(700, 1500);
         Press(true);
         Press(false);
       }},  // a tap inside one frame
      {15, [] { Press(true); }},
      {16,
       [] {
         Press(false);
         At(705, 1490);
         Press(true);
       }},  // lift and touch again
      {17, [] { At(710, 1480); }},
      {18, [] { eng::Input::PressBack(); }},  // Escape
      {20, [] { Press(false); }},
      {22, [] { At(10, 10); }},
  };
  const int64_t kFrames = 26;

  eng::Scene live;
  live.CreateObject("Probe")->AddComponent<PointerProbe>();
  eng::Input::Reset();
  InputRecorder recorder(RecordingDef{"", 77, 1080, 1920});
  eng::FrameLoop loop(live);
  loop.Run(
      [&] {
        if (loop.frames() >= kFrames) return false;
        auto input = session.find(static_cast<int>(loop.frames()));
        if (input != session.end()) input->second();
        recorder.Observe(loop.frames());
        return true;
      },
      false);
  std::vector<std::string> seenLive = PointerProbe::Seen();
  ASSERT_EQ(seenLive.size(), static_cast<size_t>(kFrames));
  PointerProbe::Seen().clear();

  std::string text = recorder.ScriptText(kFrames);
  EXPECT_THAT(text, HasSubstr("\"seed\": 77"));
  EXPECT_THAT(text, HasSubstr("{\"atFrame\":12,\"down\":[700.0,1500.0]}"));
  EXPECT_THAT(text, HasSubstr("{\"atFrame\":18,\"back\":true}"));
  ScenarioScript script;
  std::string error;
  ASSERT_TRUE(ParseScenarioScript(text, "recorded.json", script, error)) << error;
  EXPECT_EQ(script.seed, 77u);

  eng::Scene replay;
  replay.CreateObject("Probe")->AddComponent<PointerProbe>();
  ScenarioRunner runner(script, replay, failureText);
  EXPECT_EQ(runner.Run(""), 0) << failureText.str();
  EXPECT_EQ(runner.pendingFrame(), kFrames);
  EXPECT_EQ(PointerProbe::Seen(), seenLive);
}

}  // namespace
}  // namespace app
