// Headless software rendering of a full 1080 by 1920 frame, and the time from nothing to the
// first frame drawn (renderer made, art loaded, scene built, one frame rendered).
//
// TL_WRITE_TITLE_SCREENSHOT=FILE makes the start benchmark also write its first frame through
// eng::RenderScreenshot (the --screenshot path), which is how docs/screenshot.png is made.

#include <cstdlib>

#include "bench/budget.h"
#include "engine/core/log.h"
#include "engine/platform/headless_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/sprite_loader.h"
#include "title_scene.h"

namespace {

void BM_Render1080x1920With200SpritesAndBand(benchmark::State& state) {
  eng::SpriteLoader::Register();
  eng::HeadlessRenderer headless(1080, 1920);
  if (!headless.ok()) {
    state.SkipWithError(headless.error().c_str());
    return;
  }
  eng::Scene scene;
  bench::BuildTitleScene(scene);
  bench::AddScatteredSprites(scene, 200);
  bench::AddBand(scene, 100);
  headless.Run(scene, 1);  // uploads the textures once
  for (auto _ : state) {
    headless.Run(scene, 1);
  }
  bench::ReportFrameBudget(state, 1.0);
}
BENCHMARK(BM_Render1080x1920With200SpritesAndBand)->Unit(benchmark::kMillisecond);

constexpr double kStartBudgetSeconds = 0.2;

void BM_StartToFirstFrame(benchmark::State& state) {
  eng::SpriteLoader::Register();
  for (auto _ : state) {
    eng::SpriteLoader::ClearCache();
    eng::HeadlessRenderer headless(1080, 1920);
    eng::Scene scene;
    bench::BuildTitleScene(scene);
    headless.Run(scene, 1);
    benchmark::DoNotOptimize(scene.Service<eng::RenderService>().framesRendered());
  }
  state.counters["ratio_to_200ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStartBudgetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["target"] = 1.0;

  if (const char* file = std::getenv("TL_WRITE_TITLE_SCREENSHOT")) {
    eng::Scene scene;
    bench::BuildTitleScene(scene);
    std::string error;
    if (!eng::RenderScreenshot(scene, file, 2, 1080, 1920, error)) eng::Log::Error(error);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
