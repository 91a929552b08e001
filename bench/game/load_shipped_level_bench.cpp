// GameController::LoadLevel on the shipped levels, in the game scene as it ships: destroy the
// previous level and its capture copy, instantiate the template, clone the copy; the frame that
// follows flushes what was destroyed.

#include "bench/budget.h"
#include "bench/game/game_scene.h"

namespace {

void BM_LoadShippedLevel(benchmark::State& state) {
  bench::GameScene game;
  const int id = static_cast<int>(state.range(0));
  if (!game.ok() || !game.StartLevel(id)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  for (auto _ : state) {
    game.controller().LoadLevel(id);
    game.scene().Frame(1.0f / 60);
  }
  state.counters["objects"] = static_cast<double>(
      game.controller().liveLevel()->GetComponentsInChildren<eng::Transform>(true).size());
  state.counters["errors"] = game.errorLines();
  bench::ReportFrameBudget(state, 0.02);
}
BENCHMARK(BM_LoadShippedLevel)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

}  // namespace
