// One scene frame with 10,000 active objects, each with one component that has an Update.

#include <benchmark/benchmark.h>

#include "bench/budget.h"
#include "engine/scene/scene.h"

namespace {

class Ticker : public eng::Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void SceneFrameWithUpdatingObjects(benchmark::State& state) {
  eng::Scene scene;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) scene.CreateObject("Object")->AddComponent<Ticker>();
  scene.Frame(1.0f / 60);  // Start runs once, outside the measurement
  for (auto _ : state) scene.Frame(1.0f / 60);
  bench::ReportFrameBudget(state, 0.05);
}
BENCHMARK(SceneFrameWithUpdatingObjects)->Arg(10000);

}  // namespace
