// The worst frame of a change to a level seen for the first time: the screen covers for half a
// second, the level loads in the frame the cover is complete, and the first frames of the new
// level are drawn. Frames are paced at 60 a second as on a device, so a worker thread has the
// time between them, and drawn on a small headless screen so that every picture the level
// shows is needed. Every picture is forgotten before each change, which makes each one a first
// load. The target: no frame above 5 % of the budget, with the level read when the cover starts
// (argument 1, as the game does). Argument 0 reads it in the frame of the change, for the
// comparison.

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "core/special/special_game_controller.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/sdl/sprite_loader.h"
#include "ui/controller/ui_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCoverFrames = static_cast<int>(UIController::kFadeScreenTime * 60);
constexpr int kFramesAfter = 10;
constexpr int kSettleFrames = 60;
constexpr std::chrono::microseconds kFrameTime{16667};
constexpr double kWorstFrameTarget = 0.05;

int FirstSpecialLevel() {
  const SpecialGameController* special = SpecialGameController::instance;
  if (!special || special->specialLevels.empty()) return 0;
  return special->specialLevels.front().referenceLevel;
}

void BM_WorstFrameOfLevelChange(benchmark::State& state) {
  bench::GameScene game;
  const int to = game.ok() ? FirstSpecialLevel() : 0;
  const int from = to > 1 ? to - 1 : 2;
  if (!game.ok() || to == 0) {
    state.SkipWithError(game.ok() ? "no special level is shipped" : game.error().c_str());
    return;
  }
  eng::HeadlessRenderer screen(270, 480);
  screen.Attach(game.scene());
  const bool prepared = state.range(0) != 0;
  double worstOfAll = 0;
  for (auto _ : state) {
    eng::SpriteLoader::ClearCache();
    // The level before, played for a second: what it shows has been decoded and drawn.
    game.LoadLevel(from);
    Clock::time_point due = Clock::now();
    for (int i = 0; i < kSettleFrames; ++i) {
      std::this_thread::sleep_until(due);
      due += kFrameTime;
      game.scene().Frame(eng::kFrameStep);
    }
    double worst = 0;
    for (int frame = 0; frame <= kCoverFrames + kFramesAfter; ++frame) {
      std::this_thread::sleep_until(due);
      due += kFrameTime;
      const Clock::time_point start = Clock::now();
      if (frame == 0 && prepared) game.controller().PrepareLevel(to);
      if (frame == kCoverFrames) game.controller().LoadLevel(to);
      game.scene().Frame(eng::kFrameStep);
      worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetIterationTime(worst);
    worstOfAll = std::max(worstOfAll, worst);
  }
  state.counters["level"] = to;
  state.counters["worst_of_all_ratio"] = worstOfAll / bench::kFrameBudgetSeconds;
  state.counters["errors"] = game.errorLines();
  bench::ReportFrameBudget(state, kWorstFrameTarget);
}
BENCHMARK(BM_WorstFrameOfLevelChange)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
