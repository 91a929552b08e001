// One frame of the heaviest trap level as it ships (level 46: bombs, the fist, the snow gun,
// lamps and smoke on their timers, the arm watcher) with the arm wound to 100 pieces round its
// post, every one of them cast against the hazards each frame.

#include <string>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "core/level/level_content.h"
#include "traps/arm_watcher/manager_light.h"

namespace {

using eng::Vec2;

constexpr int kHeavyLevel = 46;
constexpr int kPieces = 100;  // the watcher's limit and the 30 more it allows
constexpr int kFramesPerQuarter = 15;
constexpr int kSettleFrames = 4;

// A loop round the level's post at (1.2, 0.8), clear of the fist's trigger and the lamps.
const Vec2 kLoop[] = {{2.0f, 0.1f}, {2.0f, 1.6f}, {0.4f, 1.6f}, {0.4f, 0.1f}};

// Winds the arm round the post a quarter turn at a time until it has kPieces pieces; returns
// the finger's last point.
Vec2 WindArm(bench::GameScene& game) {
  Vec2 from = game.hand()->transform()->position().xy();
  Vec2 finger = from;
  game.Frame(true, finger);
  // Straight up to the loop's last corner first: the way to its first passes the fist.
  for (int quarter = 3; game.arm()->pieceCount() < kPieces && quarter < 5 * kPieces; ++quarter) {
    Vec2 to = kLoop[quarter % 4];
    for (int f = 1; f <= kFramesPerQuarter; ++f) {
      float t = static_cast<float>(f) / kFramesPerQuarter;
      finger = from + (to - from) * t;
      game.Frame(true, finger);
    }
    for (int f = 0; f < kSettleFrames; ++f) game.Frame(true, finger);
    from = to;
  }
  return finger;
}

void BM_FrameOfTheTrapLevelWithA100PieceArm(benchmark::State& state) {
  bench::GameScene game;
  if (!game.ok() || !game.StartLevel(kHeavyLevel)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  Vec2 finger = WindArm(game);
  ManagerLight* watcher = game.arm()->GetComponent<ManagerLight>();
  if (!watcher || !watcher->Check || game.arm()->pieceCount() != kPieces) {
    std::string why = "the arm has " + std::to_string(game.arm()->pieceCount()) +
                      " pieces, not 100 under a working watcher";
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    game.Frame(true, finger);
  }
  if (!watcher->Check || game.controller().currentLevel->BlockLv) {
    state.SkipWithError("the level was lost while measured");
    return;
  }
  state.counters["pieces"] = static_cast<double>(game.arm()->pieceCount());
  state.counters["recorded"] = static_cast<double>(watcher->piceSave.size());
  bench::ReportFrameBudget(state, 0.01);
}
BENCHMARK(BM_FrameOfTheTrapLevelWithA100PieceArm);

}  // namespace
