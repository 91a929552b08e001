// The level list in the game scene as it ships, headless and without rendering: its first
// opening (building 270 buttons, a filler and the card, then the frame that shows them), a
// later opening of the built list, and one frame of the finger dragging the list.

#include <memory>
#include <string>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "core/level/game_controller.h"
#include "engine/platform/frame_loop.h"
#include "ui/controller/ui_controller.h"
#include "ui/list_level/list_level.h"

namespace {

// The first opening builds everything the list holds; it may take a few frames' time once.
constexpr double kFirstOpenSeconds = 0.030;
// A later opening and a scroll frame: one hundredth of a frame each.
constexpr double kSmallShare = 0.01;

// The game scene on a second launch (the home screen in front), level `current` in play and
// `last` the highest unlocked.
class ListScene {
 public:
  ListScene(int current, int last)
      : game_({{"FirstOpenKey", 0}, {"CurrentLevelKey", current}, {"LastLevelKey", last}}) {
    if (!game_.ok()) {
      error_ = game_.error();
    } else if (!UIController::instance || !UIController::instance->listLevel) {
      error_ = "the main scene has no level list";
    }
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  eng::Scene& scene() { return game_.scene(); }
  ListLevel& list() { return *UIController::instance->listLevel; }

  /// One frame with the finger at screen pixels, held or not.
  void Frame(bool down, eng::Vec2 pixels) { game_.FramePixels(down, pixels); }

 private:
  bench::GameScene game_;
  std::string error_;
};

void ReportAgainst(benchmark::State& state, double targetSeconds) {
  bench::ReportFrameBudget(state, targetSeconds / bench::kFrameBudgetSeconds);
  // The same time as a share of the target itself: at most 1 meets it.
  state.counters["target_ratio"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * targetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The list built and shown once with level 135 in play, as every later opening finds it; false
// (the benchmark skipped with the reason) when the game scene did not load.
bool OpenedOnce(ListScene& game, benchmark::State& state) {
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return false;
  }
  game.list().OnOpen(false);
  game.scene().Frame(eng::kFrameStep);
  return true;
}

void BM_ListLevelFirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<ListScene>(135, 135);
    if (!game->ok()) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    state.ResumeTiming();
    game->list().OnOpen(false);
    game->scene().Frame(eng::kFrameStep);
    state.PauseTiming();
    state.counters["items"] = static_cast<double>(game->list().listItemLevel.size());
    game.reset();
    state.ResumeTiming();
  }
  ReportAgainst(state, kFirstOpenSeconds);
}
BENCHMARK(BM_ListLevelFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ListLevelReopen(benchmark::State& state) {
  ListScene game(135, 135);
  if (!OpenedOnce(game, state)) return;
  GameController& controller = *GameController::instance;
  int opening = 0;
  for (auto _ : state) {
    // Each opening centres somewhere else, so every one moves the view and the band.
    state.PauseTiming();
    controller.currentLevelID = ++opening % 2 == 0 ? 20 : 250;
    game.list().OnClose();
    state.ResumeTiming();
    game.list().OnOpen(false);
  }
  ReportAgainst(state, kSmallShare * bench::kFrameBudgetSeconds);
}
BENCHMARK(BM_ListLevelReopen)->Unit(benchmark::kMicrosecond);

void BM_ListLevelScrollFrame(benchmark::State& state) {
  ListScene game(135, 135);
  if (!OpenedOnce(game, state)) return;
  // The finger goes down in the middle of the list and drags it up and down by half a
  // screen, so buttons keep crossing the band's edges.
  const eng::Vec2 start{540, 960};
  game.Frame(true, start);
  int frame = 0;
  for (auto _ : state) {
    const int phase = frame++ % 60;
    const float offset = static_cast<float>(phase < 30 ? phase : 60 - phase) * 30.0f;
    game.Frame(true, {start.x, start.y + offset});
  }
  game.Frame(false, start);
  ReportAgainst(state, kSmallShare * bench::kFrameBudgetSeconds);
}
BENCHMARK(BM_ListLevelScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
