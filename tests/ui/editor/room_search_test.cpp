// The game's own search for a winning path through a room, on the game scene as it ships: what
// it finds must win when a finger draws it in the real game (the room played from the editor),
// it must give up on a room nothing wins, and no slice of it may do more than its budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/level/game_controller.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/prefab/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "tests/ui/editor/editor_screen.h"
#include "ui/editor/room_editor.h"
#include "ui/editor/room_search.h"

namespace {

RoomPiece Piece(const char* kind, eng::Json fields) {
  RoomPiece piece;
  piece.kind = RoomPieceKindNamed(kind);
  EXPECT_NE(piece.kind, nullptr) << kind;
  piece.fields = std::move(fields);
  return piece;
}

// A room with the hand where a new room has it and a gem at (0, 3), and pieces.
Room RoomWith(std::vector<RoomPiece> pieces) {
  Room room;
  room.pieces.push_back(Piece("gem", {{"at", {0.0, 3.0}}}));
  for (RoomPiece& p : pieces) room.pieces.push_back(std::move(p));
  return room;
}

class RoomSearchTest : public EditorScreen {
 protected:
  void SetUp() override {
    sink_ =
        eng::Log::AddSink([this](eng::LogLevel, const std::string& line) { log_.push_back(line); });
    EditorScreen::SetUp();
  }
  void TearDown() override {
    EditorScreen::TearDown();
    eng::Log::RemoveSink(sink_);
  }

  void Frame(bool down, eng::Vec2 pixels) {
    eng::Input::SetPointerPosition(pixels);
    eng::Input::SetButton(0, down);
    scene_->Frame(eng::kFrameStep);
    eng::Input::BeginFrame();
  }

  eng::Vec2 Pixels(const RoomPathPoint& p) const {
    const eng::Vec3 world = editor_->levelParent->transform()->TransformPoint(
        {static_cast<float>(p.x), static_cast<float>(p.y), 0});
    return eng::Camera::main()->WorldToScreenPoint(world).xy();
  }

  // The line was logged since the first from lines.
  bool Logged(const std::string& line, size_t from) const {
    return std::find(log_.begin() + static_cast<std::ptrdiff_t>(from), log_.end(), line) !=
           log_.end();
  }

  // Plays the room from the editor and draws path with the finger at three units a second,
  // as a player would; true when the room is won.
  bool WinsInTheGame(const Room& room, const std::vector<RoomPathPoint>& path) {
    editor_->OpenRoom(room);
    Frame(false, {});
    const size_t from = log_.size();
    editor_->OnClickPlay();
    for (int i = 0; i < 90; ++i) Frame(false, {});
    Frame(true, Pixels(path[0]));
    for (size_t i = 1; i < path.size(); ++i) {
      const double length = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
      const int frames = std::max(6, static_cast<int>(std::lround(length / 3 / eng::kFrameStep)));
      for (int k = 1; k <= frames; ++k) {
        const double t = static_cast<double>(k) / frames;
        Frame(true, Pixels({path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                            path[i - 1].y + (path[i].y - path[i - 1].y) * t, std::nullopt}));
      }
    }
    for (int i = 0; i < 30; ++i) Frame(true, Pixels(path.back()));
    Frame(false, Pixels(path.back()));
    for (int i = 0; i < 600 && !Logged("room won", from) && !Logged("room lost", from); ++i)
      Frame(false, {});
    const bool won = Logged("room won", from);
    editor_->OnClickEdit();
    for (int i = 0; i < 90; ++i) Frame(false, {});
    return won;
  }

  std::vector<std::string> log_;
  int sink_ = 0;
};

// Runs search to its end beside the editor's frames, checking that no slice goes past the
// budget; the slices it took.
int RunToEnd(RoomSearch& search, const RoomSearchBudget& budget, RoomSearch::Work& most) {
  int slices = 0;
  while (search.Slice() && slices < 200000) {
    ++slices;
    const RoomSearch::Work& w = search.lastSlice();
    EXPECT_LE(w.frames, budget.framesPerSlice);
    EXPECT_LE(w.legChecks, budget.legChecksPerSlice);
    EXPECT_LE(w.built, 1);
    if (w.built) {
      EXPECT_EQ(w.frames, 0) << "a copy is built in a slice of its own";
    }
    most.frames = std::max(most.frames, w.frames);
    most.built = std::max(most.built, w.built);
    most.legChecks = std::max(most.legChecks, w.legChecks);
  }
  EXPECT_TRUE(search.done());
  return slices;
}

TEST_F(RoomSearchTest, FindsWhatWinsInTheGameAndGivesUpOnWhatCannotBeWon) {
  auto wall = [](double x, double y, double w, double h) {
    return Piece("wall", {{"at", {x, y}}, {"size", {w, h}}});
  };
  struct Case {
    const char* what;
    Room room;
    bool wins;
    int legs;  // of the path found when it wins; strokes played when it does not
  };
  const std::vector<Case> cases = {
      {"an empty room: the straight stroke", RoomWith({}), true, 1},
      {"a wide post across the way: a leg round it",
       RoomWith({Piece("post", {{"at", {0.0, -1.0}}, {"size", 1.6}})}), true, 2},
      {"a saw just over the gem: every stroke ends on it, the budget is spent",
       RoomWith({Piece("saw", {{"at", {0.0, 3.35}}, {"size", 0.5}})}), false, 6},
      {"a gem shut in by walls: only the straight stroke is tried",
       RoomWith({wall(0, 4.2, 3, 0.4), wall(0, 1.8, 3, 0.4), wall(-1.3, 3, 0.4, 2.8),
                 wall(1.3, 3, 0.4, 2.8)}),
       false, 1},
  };
  RoomSearchBudget budget;
  budget.strokes = 6;
  budget.framesPerSlice = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomSearch search(c.room, budget);
    RoomSearch::Work most;
    RunToEnd(search, budget, most);
    const RoomSolverAnswer& answer = search.answer();
    ASSERT_EQ(answer.won, c.wins) << answer.why;
    if (!c.wins) {
      EXPECT_EQ(search.played(), c.legs);
      EXPECT_EQ(answer.why, "no winning path found in " + std::to_string(c.legs) + " strokes");
      continue;
    }
    ASSERT_GE(answer.path.size(), 2u);
    EXPECT_EQ(answer.path.front(), (RoomPathPoint{0, -5.4, std::nullopt}));
    EXPECT_EQ(answer.path.back(), (RoomPathPoint{0, 3, std::nullopt}));
    EXPECT_EQ(answer.legs, c.legs);
    EXPECT_DOUBLE_EQ(answer.winShare, 1.0 / search.played());
    EXPECT_TRUE(WinsInTheGame(c.room, answer.path));
  }
  // The straight stroke across the post is no win in the game either: the search did not
  // pass it by for nothing.
  const Room post = cases[1].room;
  EXPECT_FALSE(WinsInTheGame(post, RoomSearchStrokes(post, 1)[0]));
}

TEST_F(RoomSearchTest, NoSliceDoesMoreThanItsBudget) {
  // A room whose first strokes lose, so the search goes through building copies, playing them
  // and checking the legs of two-turn strokes.
  const Room room = RoomWith({Piece("wall", {{"at", {0.0, 0.0}}, {"size", {6.0, 0.4}}}),
                              Piece("saw", {{"at", {-2.5, 1.5}}})});
  for (const int frames : {1, 7}) {
    SCOPED_TRACE(frames);
    RoomSearchBudget budget;
    budget.strokes = 5;
    budget.framesPerSlice = frames;
    budget.legChecksPerSlice = 3;
    RoomSearch search(room, budget);
    RoomSearch::Work most;
    const int slices = RunToEnd(search, budget, most);
    EXPECT_EQ(most.frames, frames);
    EXPECT_EQ(most.built, 1);
    EXPECT_EQ(most.legChecks, budget.legChecksPerSlice);
    EXPECT_GT(slices, search.played() * 60 / frames) << "a stroke takes seconds of the game";
  }
}

TEST_F(RoomSearchTest, StrokesGoRoundWhatStandsInTheWay) {
  // The straight stroke first, then one turn before two; every turn clear of the post.
  const Room room = RoomWith({Piece("post", {{"at", {0.0, -1.0}}, {"size", 1.6}})});
  const auto strokes = RoomSearchStrokes(room, 200);
  ASSERT_GT(strokes.size(), 4u);
  EXPECT_EQ(strokes[0].size(), 2u);
  size_t turns = 0;
  for (const auto& stroke : strokes) {
    EXPECT_GE(stroke.size() - 2, turns) << "one-turn strokes come before two-turn ones";
    turns = stroke.size() - 2;
    for (size_t i = 1; i + 1 < stroke.size(); ++i) {
      const double off = std::max(std::abs(stroke[i].x) - 0.8, std::abs(stroke[i].y + 1) - 0.8);
      EXPECT_GT(off, 0.36) << "a turn at " << stroke[i].x << ", " << stroke[i].y;
    }
  }
  EXPECT_EQ(turns, 2u);
  EXPECT_TRUE(RoomSearchStrokes(Room{}, 10).empty()) << "a room without a target has none";
}

TEST_F(RoomSearchTest, SolveInTheGameDrawsItsAnswerAsTheSolversIsDrawn) {
  editor_->SetSolveInGame(true);
  editor_->OpenRoom(RoomWith({Piece("post", {{"at", {0.0, -1.0}}, {"size", 1.6}})}));
  Frame(false, {});
  editor_->OnClickSolve();
  EXPECT_TRUE(editor_->searching());
  int frames = 0;
  while (editor_->searching() && frames < 20000) {
    Frame(false, {});
    ++frames;
  }
  ASSERT_FALSE(editor_->searching());
  EXPECT_GT(frames, 5) << "the search went on beside the editor's frames";
  const Room& room = editor_->edits().room();
  ASSERT_GE(room.solution.size(), 3u);
  eng::GameObject* piece = scene_->FindIncludingInactive("Canvas/Editor/EditBar/Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetComponent<eng::Text>()->text.rfind("Solved: fewest legs 2, ", 0), 0u)
      << piece->GetComponent<eng::Text>()->text;
  ASSERT_NE(editor_->drawing(), nullptr);
  EXPECT_NE(scene_->FindIncludingInactive("LevelParent/RoomOverlay/SolvedPath"), nullptr);
  // The editor's own frames were the player's: the scene is current, the controller is back.
  EXPECT_EQ(eng::Scene::Current(), scene_.get());
  EXPECT_NE(GameController::instance, nullptr);
}

TEST_F(RoomSearchTest, AnAnswerForTheRoomAsItWasIsNotTakenAfterAnEdit) {
  editor_->SetSolveInGame(true);
  editor_->OpenRoom(RoomWith({}));
  Frame(false, {});
  editor_->OnClickSolve();
  Frame(false, {});
  editor_->edits().Place(*RoomPieceKindNamed("post"), 2, 0);
  for (int frames = 0; editor_->searching() && frames < 20000; ++frames) Frame(false, {});
  ASSERT_FALSE(editor_->searching());
  EXPECT_TRUE(editor_->edits().room().solution.empty());
  eng::GameObject* piece = scene_->FindIncludingInactive("Canvas/Editor/EditBar/Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetComponent<eng::Text>()->text,
            "Not solved: the room changed meanwhile; Solve again");
}

}  // namespace
