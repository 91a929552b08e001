// The routine runner's share of a frame: 10,000 routines waiting on long timers, and 10,000
// routines that go on every frame. The owners have no Update, so the frame is mostly the runner.

#include <benchmark/benchmark.h>

#include "bench/budget.h"
#include "engine/time/routines.h"

namespace {

constexpr int kOwners = 100;

eng::Routine Pending() {
  co_await eng::WaitSeconds{1e6f};
}

eng::Routine EveryFrame(int* steps) {
  for (;;) {
    ++*steps;
    co_await eng::NextFrame{};
  }
}

template <class Make>
void Populate(eng::Scene& scene, int count, Make make) {
  std::vector<eng::Component*> owners;
  for (int i = 0; i < kOwners; ++i) {
    owners.push_back(scene.CreateObject("Owner")->AddComponent<eng::Component>());
  }
  for (int i = 0; i < count; ++i) eng::StartRoutine(owners[i % kOwners], make());
}

void PendingTimedRoutines(benchmark::State& state) {
  eng::Scene scene;
  Populate(scene, static_cast<int>(state.range(0)), [] { return Pending(); });
  for (auto _ : state) scene.Frame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(eng::Routines::Of(scene).pendingCount());
  bench::ReportFrameBudget(state, 0.05);
}
BENCHMARK(PendingTimedRoutines)->Arg(10000);

void RoutinesResumedEveryFrame(benchmark::State& state) {
  eng::Scene scene;
  int steps = 0;
  Populate(scene, static_cast<int>(state.range(0)), [&] { return EveryFrame(&steps); });
  for (auto _ : state) scene.Frame(1.0f / 60);
  benchmark::DoNotOptimize(steps);
  bench::ReportFrameBudget(state, 0.05);
}
BENCHMARK(RoutinesResumedEveryFrame)->Arg(10000);

}  // namespace
