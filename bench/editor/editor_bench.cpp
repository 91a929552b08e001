// The level editor in the game scene as it ships, headless and without rendering, with 200
// pieces in its room: a frame with the room as it is, a frame of a finger dragging one piece
// (its drawing moved), the frame after a piece is turned (that piece drawn anew), and the frames
// of a piece placed and taken back by undo. Each against a tenth of the frame.

#include <string>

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
