// GameController::LoadLevel on the shipped levels, in the game scene as it ships: destroy the
// previous level and its capture copy, instantiate the template, clone the copy; the frame that
// follows flushes what was destroyed.

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "core/settings/section_settings.h"
#include "engine/io/resources.h"

namespace {

// The ordinary level whose template file is the largest: the most objects to build and copy.
int LargestShippedLevel() {
  int largest = 0;
  std::uintmax_t largestSize = 0;
  for (int id = 1; id <= SectionSettings::TotalLevel; ++id) {
    const std::filesystem::path file =
        std::filesystem::path(eng::Resources::Root()) / ("Level/lv" + std::to_string(id) + ".json");
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > largestSize) {
      largest = id;
      largestSize = size;
    }
  }
  return largest;
}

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

// The largest of all 270, with its capture copy, within 1 % of a frame.
void BM_LoadLargestShippedLevel(benchmark::State& state) {
  bench::GameScene game;
  const int id = game.ok() ? LargestShippedLevel() : 0;
  if (!game.ok() || id == 0 || !game.StartLevel(id)) {
    state.SkipWithError(game.ok() ? "no shipped level loads" : game.error().c_str());
    return;
  }
  for (auto _ : state) {
    game.controller().LoadLevel(id);
    game.scene().Frame(1.0f / 60);
  }
  state.counters["level"] = id;
  state.counters["objects"] = static_cast<double>(
      game.controller().liveLevel()->GetComponentsInChildren<eng::Transform>(true).size());
  state.counters["errors"] = game.errorLines();
  bench::ReportFrameBudget(state, 0.01);
}
BENCHMARK(BM_LoadLargestShippedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
