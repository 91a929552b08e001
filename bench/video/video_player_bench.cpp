// What a playing video costs the frame that shows it, against the 16.67 ms budget: the
// promotion card's video (240 by 240, 15 pictures a second) and the ad's (360 by 640), each
// iteration one game frame of 1/60 s. The pictures are decoded on the player's own thread, so
// the frame pays for taking a ready picture and handing it to the texture; the target is 10 %.
// Run from the repository's root (the videos are read from content/video/).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/budget.h"
#include "engine/scene/scene.h"
#include "engine/video/av/av_video_decoder.h"
#include "engine/video/video_player.h"

namespace {

void BM_PlayingVideoFrame(benchmark::State& state, const std::string& file) {
  eng::InstallAvVideoDecoder();
  eng::Scene scene;
  eng::VideoPlayer* player = scene.CreateObject("Tv")->AddComponent<eng::VideoPlayer>();
  player->url = file;
  player->maxPictureWidth = 280;
  player->maxPictureHeight = 280;
  if (!player->Play()) {
    state.SkipWithError("cannot play the video");
    return;
  }
  for (auto _ : state) scene.Frame(1.0f / 60);
  state.counters["pictures"] = player->framesShown();
  bench::ReportFrameBudget(state, 0.1);
  eng::VideoDecoders::Install(nullptr);
}

BENCHMARK_CAPTURE(BM_PlayingVideoFrame, promotion_card,
                  std::string("content/video/promo_rivets.mp4"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayingVideoFrame, ad, std::string("content/video/ad.mp4"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
