// Fast-forwarding a shipped level headless: frames of the game scene with the finger steering
// the hand. The target for the run is 10,000 frames a second on one core, 0.1 ms a frame.

#include <cmath>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "engine/physics/shapes.h"

namespace {

using eng::Vec2;

constexpr double kFastForwardFrameSeconds = 1e-4;
constexpr double kFastForwardTarget = kFastForwardFrameSeconds / bench::kFrameBudgetSeconds;

// One attempt at the level: the finger takes the hand on a loop round the middle of the board
// for three seconds, lets go, and the arm pulls back; then the level is loaded again, as a
// replay of attempts does.
constexpr int kAttemptFrames = 300;
constexpr int kSteerFrames = 180;

Vec2 SteeringPoint(Vec2 start, int frame) {
  float t = static_cast<float>(frame) / kSteerFrames;
  float a = 6.2832f * t;
  return {start.x + 3.5f * std::sin(a), start.y + 5.0f * (1 - std::cos(a * 0.5f))};
}

void BM_FastForwardShippedLevel(benchmark::State& state) {
  bench::GameScene game;
  const int id = static_cast<int>(state.range(0));
  if (!game.ok() || !game.StartLevel(id)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  Vec2 start = game.hand()->transform()->position().xy();
  int frame = 0;
  int mostPieces = 0;
  for (auto _ : state) {
    if (frame == kAttemptFrames) {
      game.LoadLevel(id);
      frame = 0;
    }
    bool held = frame < kSteerFrames;
    game.Frame(held, held ? SteeringPoint(start, frame) : start);
    ++frame;
    if (eng::WrappingRope* arm = game.arm(); arm && frame % 30 == 0) {
      mostPieces = std::max(mostPieces, arm->pieceCount());
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["most_pieces"] = mostPieces;
  state.counters["errors"] = game.errorLines();
  bench::ReportFrameBudget(state, kFastForwardTarget);
}
BENCHMARK(BM_FastForwardShippedLevel)->DenseRange(1, 10);

// One frame of level logic and physics with the arm wound to 100 pieces round the level's own
// walls, the finger holding the hand.
void BM_FrameOfShippedLevelWithA100PieceArm(benchmark::State& state) {
  bench::GameScene game;
  const int id = static_cast<int>(state.range(0));
  if (!game.ok() || !game.StartLevel(id)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  eng::WrappingRope* arm = game.arm();
  eng::Transform* hand = game.hand()->transform();
  Vec2 start = hand->position().xy();
  game.Frame(true, start);
  // Wind the arm round the level's first wall by circling it with the hand, moved by code,
  // until the arm has 100 pieces.
  eng::GameObject* wall = game.controller().liveLevel()->FindChild("Walls");
  auto boxes =
      wall ? wall->GetComponentsInChildren<eng::BoxCollider>() : std::vector<eng::BoxCollider*>{};
  if (boxes.empty()) {
    state.SkipWithError("the level has no walls to wind the arm round");
    return;
  }
  eng::Transform* post = boxes.front()->transform();
  Vec2 size = boxes.front()->size();
  Vec2 extent{size.x * post->lossyScale().x, size.y * post->lossyScale().y};
  float radius = 0.5f * extent.Length() + 0.3f;
  Vec2 around = post->position().xy();
  for (float a = 0; arm->pieceCount() < 100 && a < 600; a += 0.05f) {
    hand->SetPosition({around.x + radius * std::cos(a), around.y + radius * std::sin(a), 0});
    arm->Refresh();
  }
  const int wound = arm->pieceCount();
  Vec2 centre = hand->position().xy();
  int i = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++) * 0.2f;
    game.Frame(true, centre + Vec2{0.05f * std::cos(a), 0.05f * std::sin(a)});
  }
  state.counters["pieces_wound"] = wound;
  state.counters["pieces"] = game.arm() ? game.arm()->pieceCount() : 0;
  state.counters["errors"] = game.errorLines();
  bench::ReportFrameBudget(state, 0.02);
}
// Level 1 is a straight reach with no wall to wind the arm round.
BENCHMARK(BM_FrameOfShippedLevelWithA100PieceArm)->DenseRange(2, 10);

}  // namespace
