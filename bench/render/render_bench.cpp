// Headless software rendering of a full 1080 by 1920 frame, drawn by SDL2's software renderer
// and by ours in the same run, and the time from nothing to the first frame drawn (renderer
// made, art loaded, scene built, one frame rendered).
//
// TL_WRITE_TITLE_SCREENSHOT=FILE makes the start benchmark also write its first frame through
// eng::RenderScreenshot (the --screenshot path), which is how docs/screenshot.png is made.

#include <SDL.h>

#include <cstdlib>

#include "bench/budget.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/sdl_render_backend.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/render/software/software_render_backend.h"
#include "title_scene.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

void BuildBusyScene(eng::Scene& scene) {
  bench::BuildTitleScene(scene);
  bench::AddScatteredSprites(scene, 200);
  bench::AddBand(scene, 100);
}

// The frame drawn by SDL2's software renderer on a surface (what headless runs used before).
void BM_Render1080x1920With200SpritesAndBand_SdlSoftware(benchmark::State& state) {
  eng::SpriteLoader::Register();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    eng::SdlRenderBackend backend(renderer);
    eng::Scene scene;
    BuildBusyScene(scene);
    scene.Service<eng::RenderService>().SetBackend(&backend);
    scene.Frame(eng::kFrameStep);  // uploads the textures once
    for (auto _ : state) scene.Frame(eng::kFrameStep);
    scene.Service<eng::RenderService>().SetBackend(nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  bench::ReportFrameBudget(state, 1.0);
}
BENCHMARK(BM_Render1080x1920With200SpritesAndBand_SdlSoftware)->Unit(benchmark::kMillisecond);

// The same frame drawn by our rasterizer, through HeadlessRenderer as headless runs draw it.
void BM_Render1080x1920With200SpritesAndBand_Ours(benchmark::State& state) {
  eng::SpriteLoader::Register();
  eng::HeadlessRenderer headless(kWidth, kHeight);
  if (!headless.ok()) {
    state.SkipWithError(headless.error().c_str());
    return;
  }
  eng::Scene scene;
  BuildBusyScene(scene);
  headless.Run(scene, 1);
  for (auto _ : state) headless.Run(scene, 1);
  bench::ReportFrameBudget(state, 1.0);
}
BENCHMARK(BM_Render1080x1920With200SpritesAndBand_Ours)->Unit(benchmark::kMillisecond);

constexpr double kStartBudgetSeconds = 0.2;

void BM_StartToFirstFrame(benchmark::State& state) {
  eng::SpriteLoader::Register();
  for (auto _ : state) {
    eng::SpriteLoader::ClearCache();
    eng::HeadlessRenderer headless(kWidth, kHeight);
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
    if (!eng::RenderScreenshot(scene, file, 2, kWidth, kHeight, error)) eng::Log::Error(error);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
