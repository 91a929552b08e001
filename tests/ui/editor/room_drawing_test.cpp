// The editor's drawing of its room, kept up to date piece by piece after most changes, must be
// the drawing the editor makes of the same room from nothing (closing the editor and opening it
// again), and its check line the one the whole room's check gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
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
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "tests/ui/editor/editor_screen.h"
#include "ui/editor/room_editor.h"
#include "ui/editor/room_solver.h"

namespace {

class RoomDrawing : public EditorScreen {
 protected:
  /// Every drawn object: its path, placement, whether it is shown, and its sprite's art and tint,
  /// in an order that does not depend on the order the objects were drawn in.
  std::set<std::string> Drawn() const {
    std::set<std::string> out;
    if (editor_->drawing()) Walk(*editor_->drawing()->transform(), "", out);
    return out;
  }
  static void Walk(const eng::Transform& t, const std::string& path, std::set<std::string>& out) {
    const eng::Vec3 p = t.localPosition(), s = t.localScale();
    const float angle = t.localEulerAngles().z;
    char line[256];
    std::snprintf(line, sizeof line, " %.3f %.3f %.1f %.3f %.3f %d", p.x, p.y,
                  std::fmod(angle + 360.0f, 360.0f), s.x, s.y, t.gameObject()->activeSelf());
    std::string entry = path + line;
    if (const auto* sprite = t.gameObject()->GetComponent<eng::SpriteRenderer>()) {
      std::snprintf(line, sizeof line, " %s %.2f %.2f %.2f %.2f", sprite->sprite.path.c_str(),
                    sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a);
      entry += line;
    }
    out.insert(entry);
    for (int i = 0; i < t.childCount(); ++i) {
      const eng::Transform& child = *t.GetChild(i);
      Walk(child, path + "/" + child.gameObject()->name(), out);
    }
  }

  std::string CheckText() const {
    eng::GameObject* check = scene_->FindIncludingInactive("Canvas/Editor/EditBar/Check");
    return check ? check->GetComponent<eng::Text>()->text : "";
  }
};

struct Kinds {
  static const RoomPieceKind& Named(const char* name) {
    const RoomPieceKind* kind = RoomPieceKindNamed(name);
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
  }
};

TEST_F(RoomDrawing, PieceByPieceIsTheWholeRoomsDrawing) {
  // A room of several kinds; each case then changes it a frame at a time.
  RoomEdits& edits = editor_->edits();
  const int first = static_cast<int>(edits.room().pieces.size());  // after the starting gem
  edits.Place(Kinds::Named("wall"), 0.3, 0);
  edits.Place(Kinds::Named("saw"), 2.2, 0);
  edits.Place(Kinds::Named("wall"), -2, 2);
  edits.Place(Kinds::Named("spikes"), -1, -2);
  edits.Place(Kinds::Named("post"), 1.5, 3);
  edits.Place(Kinds::Named("gate"), 1, -1.5);
  edits.Place(Kinds::Named("shuttle"), -2, -3);
  Run(1);
  const Room start = edits.room();
  using Step = std::function<void(RoomEdits&)>;
  auto select = [first](int placed) {
    return [index = first + placed](RoomEdits& e) { e.Select(index); };
  };
  auto place = [](const char* kind, double x, double y) {
    return [kind, x, y](RoomEdits& e) { e.Place(Kinds::Named(kind), x, y); };
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // a frame after each, as a player makes them
  };
  const std::vector<Case> cases = {
      {"a wall turned", {select(0), [](RoomEdits& e) { e.TurnSelected(30); }}},
      {"a saw made bigger and cutting the arm",
       {select(1), [](RoomEdits& e) { e.ResizeSelected(1.4, 0); },
        [](RoomEdits& e) {
          std::string error;
          EXPECT_TRUE(e.StepField("cutsArm", 1, error)) << error;
        }}},
      {"the second wall moved, then the first resized",
       {select(2),
        [](RoomEdits& e) {
          e.BeginChange();
          e.MoveSelectedTo(-1, 1);
          e.EndChange();
        },
        select(0), [](RoomEdits& e) { e.ResizeSelected(3, 0.5); }}},
      {"a gliding gate made longer", {select(5), [](RoomEdits& e) { e.ResizeSelected(2.5, 0.5); }}},
      {"a piece placed past the right edge, then taken back",
       {place("saw", 4.2, -3), [](RoomEdits& e) { e.Undo(); }}},
      {"a piece placed past the right edge, another past the left, the first taken back",
       {place("saw", 4.2, -3), place("post", -4.4, 1), [](RoomEdits& e) { e.Undo(); },
        [](RoomEdits& e) { e.Undo(); }, [](RoomEdits& e) { e.Redo(); }}},
      {"the shuttle deleted (the last piece), then the spikes (a middle one)",
       {select(6), [](RoomEdits& e) { e.DeleteSelected(); }, select(3),
        [](RoomEdits& e) { e.DeleteSelected(); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edits.Replace(start);
    Run(1);
    for (const Step& step : c.steps) {
      step(edits);
      Run(1);
      EXPECT_EQ(CheckText(), editor_->checkLine());
    }
    const std::set<std::string> piecewise = Drawn();
    const std::string check = CheckText();
    editor_->OnClickBack();
    Run(90);
    editor_->OnClickOpenFromHome();
    Run(90);
    EXPECT_EQ(piecewise, Drawn());
    EXPECT_EQ(check, CheckText());
  }
}

// The solver's answer arrives while the game goes on, frame by frame, and becomes the room's
// solution. It needs the checkout's tools and a release build of the game.
TEST_F(RoomDrawing, TheSolversPathBecomesTheRoomsSolution) {
  if (RoomSolver::ToolsRoot().empty()) GTEST_SKIP() << "no tools/solver or release game here";
  RoomEdits& edits = editor_->edits();
  edits.Place(Kinds::Named("wall"), 0.3, 0);
  Run(1);
  editor_->OnClickSolve();
  int frames = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (edits.room().solution.empty() && std::chrono::steady_clock::now() < until) {
    Run(1);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(edits.room().solution.size(), 2u);
  EXPECT_GT(frames, 1);  // the frames went on while it searched
  EXPECT_EQ(edits.room().solution.front().x, edits.room().hand.first);
  eng::GameObject* piece = scene_->FindIncludingInactive("Canvas/Editor/EditBar/Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetComponent<eng::Text>()->text.rfind("Solved: fewest legs ", 0), 0u)
      << piece->GetComponent<eng::Text>()->text;
  EXPECT_TRUE(edits.Problem().empty());
}

// On a phone taller than 9:16 the room in play is shrunk to fit the screen's width. The path
// a win records is the room's solution, drawn as its hint and replayed from its source, so it
// must be in the room's own units: the same spots of the room on every screen.
class RoomOnATallScreen : public RoomDrawing {
 protected:
  RoomOnATallScreen() { screenHeight_ = 2400; }

  /// One frame with the finger at a point of the room in play, in the room's own units.
  void FingerAt(double x, double y, bool down) {
    eng::Input::BeginFrame();
    eng::GameObject* room = GameController::instance->liveLevel();
    ASSERT_NE(room, nullptr);
    const eng::Vec3 world =
        room->transform()->TransformPoint({static_cast<float>(x), static_cast<float>(y), 0});
    const eng::Vec3 pixels = eng::Camera::main()->WorldToScreenPoint(world);
    eng::Input::SetPointerPosition({pixels.x, pixels.y});
    eng::Input::SetButton(0, down);
    scene_->Frame(eng::kFrameStep);
  }

  /// Plays the room, drags the finger through path at three units a second, lifts it and
  /// waits for the outcome; back in the editor afterwards. Returns the outcome line.
  std::string PlayThrough(const std::vector<RoomPathPoint>& path) {
    editor_->OnClickPlay();
    Run(110);
    if (!GameController::instance || !GameController::instance->liveLevel()) return "not played";
    FingerAt(path.front().x, path.front().y, true);
    for (size_t k = 1; k < path.size(); ++k) {
      const RoomPathPoint& a = path[k - 1];
      const RoomPathPoint& b = path[k];
      const int frames = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3.0 * 60));
      for (int f = 1; f <= frames; ++f) {
        const double t = static_cast<double>(f) / frames;
        FingerAt(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, true);
      }
    }
    for (int f = 0; f < 30; ++f) FingerAt(path.back().x, path.back().y, true);
    FingerAt(path.back().x, path.back().y, false);
    eng::GameObject* outcome = scene_->FindIncludingInactive("Canvas/Editor/PlayBar/Outcome");
    std::string line;
    for (int f = 0; f < 300 && line.empty(); ++f) {
      eng::Input::BeginFrame();
      Run(1);
      if (outcome) line = outcome->GetComponent<eng::Text>()->text;
    }
    editor_->OnClickEdit();
    Run(90);
    return line;
  }
};

TEST_F(RoomOnATallScreen, AWinsPathReplaysToAWin) {
  constexpr const char* kWon = "Won! That path is the room's solution";
  RoomEdits& edits = editor_->edits();
  edits.Place(Kinds::Named("wall"), 0.3, 0);  // across the straight way to the gem above it
  Run(1);
  ASSERT_TRUE(edits.Problem().empty()) << edits.Problem();
  const auto gem =
      std::find_if(edits.room().pieces.begin(), edits.room().pieces.end(),
                   [](const RoomPiece& p) { return std::string(p.kind->name) == "gem"; });
  ASSERT_NE(gem, edits.room().pieces.end());
  const RoomPathPoint target{gem->At().first, gem->At().second, std::nullopt};

  ASSERT_EQ(
      PlayThrough(
          {{0, -5.4, std::nullopt}, {-2.5, -1.5, std::nullopt}, {-2.5, 2.5, std::nullopt}, target}),
      kWon);
  const std::vector<RoomPathPoint> recorded = edits.room().solution;
  ASSERT_GE(recorded.size(), 3u);
  // Where the finger went down and lifted, in the room's units (the hand's start, the gem).
  EXPECT_NEAR(recorded.front().x, edits.room().hand.first, 0.05);
  EXPECT_NEAR(recorded.front().y, edits.room().hand.second, 0.05);
  EXPECT_NEAR(recorded.back().x, target.x, 0.1);
  EXPECT_NEAR(recorded.back().y, target.y, 0.1);

  // The recorded solution, followed as a player follows the hint, wins again.
  EXPECT_EQ(PlayThrough(recorded), kWon);
}

}  // namespace
