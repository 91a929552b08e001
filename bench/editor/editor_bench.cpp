// The level editor in the game scene as it ships, headless and without rendering, with 200
// pieces in its room: a frame with the room as it is, a frame of a finger dragging one piece
// (its drawing moved), the frame after a piece is turned (that piece drawn anew), and the frames
// of a piece placed and taken back by undo. Each against a tenth of the frame. And the frame of
// the editor while the game's own search plays strokes on copies of a room beside it, also
// against a tenth of the frame, with its worst frame beside the mean.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "ui/editor/room_editor.h"

namespace {

constexpr double kTargetRatio = 0.10;
constexpr int kPieces = 200;

// The main scene on a second launch with the editor open on a room of kPieces pieces of every
// kind, spread over the room on the grid.
class EditorScene {
 public:
  EditorScene() : game_({{"FirstOpenKey", 0}}) {
    if (!game_.ok()) {
      error_ = game_.error();
      return;
    }
    eng::GameObject* object = game_.scene().FindIncludingInactive("Canvas/Editor");
    editor_ = object ? object->GetComponent<RoomEditor>() : nullptr;
    if (!editor_) {
      error_ = "the main scene has no editor";
      return;
    }
    editor_->OnClickOpenFromHome();
    for (int i = 0; i < 90; ++i) Frame(false, {0, 0});
    const auto& kinds = RoomPieceKinds();
    for (int i = 0; i < kPieces; ++i) {
      editor_->edits().Place(kinds[i % kinds.size()], -3.5 + (i % 15) * 0.5, -4 + (i / 15) * 0.8);
    }
    Frame(false, {0, 0});
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  RoomEditor& editor() { return *editor_; }

  /// One frame with the finger at screen pixels, held or not.
  void Frame(bool down, eng::Vec2 pixels) { game_.FramePixels(down, pixels); }

  /// The screen pixels of a point in the room.
  eng::Vec2 Pixels(float x, float y) const { return game_.Pixels({x, y}); }

 private:
  bench::GameScene game_;
  RoomEditor* editor_ = nullptr;
  std::string error_;
};

void BM_EditorIdleFrame(benchmark::State& state) {
  EditorScene game;
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  for (auto _ : state) game.Frame(false, {0, 0});
  state.counters["pieces"] = static_cast<double>(game.editor().edits().room().pieces.size());
  bench::ReportFrameBudget(state, kTargetRatio);
}
BENCHMARK(BM_EditorIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorDragFrame(benchmark::State& state) {
  EditorScene game;
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // The finger takes the last piece placed and moves it a grid step a frame, back and forth,
  // so every frame changes the room.
  const auto [x, y] = game.editor().edits().room().pieces.back().At();
  game.Frame(true, game.Pixels(static_cast<float>(x), static_cast<float>(y)));
  int step = 0;
  for (auto _ : state) {
    const float dx = static_cast<float>((++step % 20 < 10 ? step % 10 : 10 - step % 10)) * 0.1f;
    game.Frame(true, game.Pixels(static_cast<float>(x) + dx, static_cast<float>(y)));
  }
  game.Frame(false, game.Pixels(static_cast<float>(x), static_cast<float>(y)));
  state.counters["pieces"] = static_cast<double>(game.editor().edits().room().pieces.size());
  bench::ReportFrameBudget(state, kTargetRatio);
}
BENCHMARK(BM_EditorDragFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorRedrawFrame(benchmark::State& state) {
  EditorScene game;
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // Turning the last wall placed, a quarter turn a frame: every frame draws that wall anew.
  const auto& pieces = game.editor().edits().room().pieces;
  int wall = static_cast<int>(pieces.size()) - 1;
  while (wall > 0 && std::string(pieces[wall].kind->name) != "wall") --wall;
  game.editor().edits().Select(wall);
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.editor().edits().TurnSelected(++turn % 4 * 90);
    state.ResumeTiming();
    game.Frame(false, {0, 0});
  }
  state.counters["pieces"] = static_cast<double>(pieces.size());
  bench::ReportFrameBudget(state, kTargetRatio);
}
BENCHMARK(BM_EditorRedrawFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorPlaceFrame(benchmark::State& state) {
  EditorScene game;
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // A post placed in the middle of the room, then taken back by undo, a frame each.
  const RoomPieceKind* post = RoomPieceKindNamed("post");
  bool placed = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (placed) {
      game.editor().edits().Undo();
    } else {
      game.editor().edits().Place(*post, 0.5, 0.5);
    }
    placed = !placed;
    state.ResumeTiming();
    game.Frame(false, {0, 0});
  }
  state.counters["pieces"] = static_cast<double>(game.editor().edits().room().pieces.size());
  bench::ReportFrameBudget(state, kTargetRatio);
}
BENCHMARK(BM_EditorPlaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_EditorSearchFrame(benchmark::State& state) {
  EditorScene game;
  if (!game.ok()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // A room of a dozen pieces that no stroke of the search wins (a saw hangs over the gem), with
  // walls and posts to turn at, so every frame has a search slice in it and the search starts
  // again once it has given up (its Solve in the frame it starts in).
  Room room;
  auto piece = [](const char* kind, eng::Json fields) {
    RoomPiece p;
    p.kind = RoomPieceKindNamed(kind);
    p.fields = std::move(fields);
    return p;
  };
  room.pieces.push_back(piece("gem", {{"at", {0.0, 3.0}}}));
  room.pieces.push_back(piece("saw", {{"at", {0.0, 3.35}}, {"size", 0.5}}));
  room.pieces.push_back(piece("wall", {{"at", {0.0, -1.0}}, {"size", {2.0, 0.4}}}));
  room.pieces.push_back(piece("wall", {{"at", {-3.0, -3.5}}, {"size", {1.5, 0.4}}, {"angle", 30}}));
  for (double x : {-2.5, 2.5}) {
    for (double y : {-1.5, 1.0}) room.pieces.push_back(piece("post", {{"at", {x, y}}}));
  }
  room.pieces.push_back(piece("saw", {{"at", {3.0, 4.5}}}));
  game.editor().OpenRoom(room);
  game.editor().SetSolveInGame(true);
  if (!game.editor().edits().Problem().empty()) {
    state.SkipWithError(game.editor().edits().Problem().c_str());
    return;
  }
  game.Frame(false, {0, 0});
  std::vector<double> frames;
  double worstStart = 0;
  int64_t searches = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool starting = !game.editor().searching();
    if (starting) {
      game.editor().OnClickSolve();
      ++searches;
    }
    game.Frame(false, {0, 0});
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (starting) {
      worstStart = std::max(worstStart, took);
    } else {
      frames.push_back(took);
    }
  }
  state.counters["start_worst_ratio"] = worstStart / bench::kFrameBudgetSeconds;
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p99_ratio"] = frames[frames.size() * 99 / 100] / bench::kFrameBudgetSeconds;
    state.counters["worst_ratio"] = frames.back() / bench::kFrameBudgetSeconds;
  }
  state.counters["searches"] = static_cast<double>(searches);
  bench::ReportFrameBudget(state, kTargetRatio);
}
BENCHMARK(BM_EditorSearchFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
