// 10,000 running tweens: positions of root objects (the common case) and plain floats.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/budget.h"
#include "engine/tween/tweens.h"

namespace {

void RunningPositionTweens(benchmark::State& state) {
  eng::Scene scene;
  eng::Tweens& tweens = eng::Tweens::Of(scene);
  for (int i = 0; i < state.range(0); ++i) {
    eng::Transform* t = scene.CreateObject("Moving")->transform();
    // Endless loops keep every tween running however many frames the benchmark takes; one 2 s pass
    // lasts 120 frames.
    tweens.Move(t, {10, 5, 0}, 2.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) scene.Frame(1.0f / 60);
  state.counters["running"] = static_cast<double>(tweens.activeCount());
  bench::ReportFrameBudget(state, 0.05);
}
BENCHMARK(RunningPositionTweens)->Arg(10000);

void RunningFloatTweens(benchmark::State& state) {
  eng::Scene scene;
  eng::Tweens& tweens = eng::Tweens::Of(scene);
  // Sized once, before any tween starts: each tween's lambdas hold a reference to one element, and
  // growing the vector would leave those references dangling.
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (float& v : values) {
    // The null target ties the tween to no object, so this measures plain value updates without
    // transforms.
    tweens
        .To<float>(
            nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
        .SetLoops(-1);
  }
  for (auto _ : state) scene.Frame(1.0f / 60);
  benchmark::DoNotOptimize(values.data());
  bench::ReportFrameBudget(state, 0.05);
}
BENCHMARK(RunningFloatTweens)->Arg(10000);

}  // namespace
