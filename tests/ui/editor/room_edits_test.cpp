#include "ui/editor/room/room_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using eng::Json;

const RoomPieceKind& Kind(const char* name) {
  return *RoomPieceKindNamed(name);
}

// Every kind placed from the palette is a piece the level tools accept as it stands (a
// collector with the pickup its quota of one needs, a pickup with its collector).
TEST(RoomEdits, EveryKindPlacedIsARoomTheLevelToolsAccept) {
  for (const RoomPieceKind& kind : RoomPieceKinds()) {
    SCOPED_TRACE(kind.name);
    RoomEdits edits;
    if (std::string(kind.name) == "pickup") edits.Place(Kind("collector"), 2, 2);
    if (std::string(kind.name) == "collector") edits.Place(Kind("pickup"), 2, 2);
    edits.Place(kind, 1.04, -2.26);
    EXPECT_EQ(edits.Problem(), "");
    EXPECT_EQ(edits.selectedPiece()->kind, &kind);
    auto [x, y] = edits.selectedPiece()->At();
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, -2.3);
  }
}

TEST(RoomEdits, MovingAPieceTakesAllItsPointsAlongOnTheGrid) {
  RoomEdits edits;
  edits.Place(Kind("slider"), 0, 0);
  edits.MoveSelectedTo(1.23, 2.06);
  const RoomPiece& slider = *edits.selectedPiece();
  EXPECT_EQ(slider.Get("at"), Json::array({1.2, 2.1}));
  EXPECT_EQ(slider.Get("from"), Json::array({Json::array({1.2, 1.1})}));
  EXPECT_EQ(slider.Get("to"), Json::array({Json::array({2.7, 1.1})}));
}

TEST(RoomEdits, FieldsTheLevelToolsWouldRefuseAreRefusedAndLeaveTheRoom) {
  RoomEdits edits;
  edits.Place(Kind("bomb"), 0, 0);
  const Room before = edits.room();
  std::string error;
  EXPECT_FALSE(edits.SetField("blast", -1, error));
  EXPECT_EQ(error, "bombs[0].blast: expected a positive number");
  EXPECT_FALSE(edits.SetField("chain", Json::array({1}), error));
  EXPECT_EQ(error, "bombs[0].chain: expected numbers of other bombs, 1 to 1");
  EXPECT_EQ(edits.room(), before);
  EXPECT_TRUE(edits.SetField("blast", 1.5, error)) << error;
  EXPECT_EQ(edits.selectedPiece()->Get("blast"), 1.5);
}

TEST(RoomEdits, TheFieldPanelStepsEachKindOfField) {
  struct Case {
    const char* kind;
    const char* field;
    int direction;
    Json after;
  };
  const Case cases[] = {
      {"saw", "size", 1, 1.1},       {"saw", "angle", -1, -15.0},   {"saw", "cutsArm", 1, true},
      {"saw", "tag", 1, "Player2"},  {"saw", "tag", -1, "Player2"}, {"collector", "quota", 1, 2},
      {"collector", "quota", -1, 1}, {"piranha", "water", 1, -2.6}, {"beacon", "speed", -1, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "." + c.field);
    // Two pickups and no collector yet: a room with a problem has its fields stepped all the
    // same (and a collector's quota may go up to two).
    RoomEdits edits;
    edits.Place(Kind("pickup"), 3, 3);
    edits.Place(Kind("pickup"), 3, 2);
    edits.Place(Kind(c.kind), 0, -2.2);
    std::string error;
    EXPECT_TRUE(edits.StepField(c.field, c.direction, error)) << error;
    EXPECT_EQ(edits.selectedPiece()->Get(c.field), c.after);
  }
  // What a level source refuses is refused here too, and points are moved, not stepped.
  RoomEdits edits;
  edits.Place(Kind("post"), 0, 0);
  std::string error;
  for (int i = 0; i < 4; ++i) edits.StepField("size", -1, error);
  EXPECT_EQ(edits.selectedPiece()->Get("size"), 0.1);
  EXPECT_FALSE(edits.StepField("size", -1, error));
  EXPECT_EQ(error, "posts[0].size: expected a positive number");
  EXPECT_FALSE(edits.StepField("at", 1, error));
  EXPECT_EQ(error, "at moves with the piece");
}

// List fields grow by one beside their last point and shrink from the end; a slider's two ways
// go together; smoke's extra fires are handles once there is one.
TEST(RoomEdits, ListFieldsGrowAndShrink) {
  std::string error;
  RoomEdits slider;
  slider.Place(Kind("slider"), 0, 0);
  EXPECT_TRUE(slider.StepField("to", 1, error)) << error;
  EXPECT_EQ(slider.selectedPiece()->Get("from"), Json::parse("[[0.0,-1.0],[0.5,-1.0]]"));
  EXPECT_EQ(slider.selectedPiece()->Get("to"), Json::parse("[[1.5,-1.0],[2.0,-1.0]]"));
  EXPECT_EQ(slider.Problem(), "");
  EXPECT_TRUE(slider.StepField("from", -1, error)) << error;
  EXPECT_EQ(slider.selectedPiece()->Get("to"), Json::parse("[[1.5,-1.0]]"));

  RoomEdits smoke;
  smoke.Place(Kind("smoke"), 1, 1);
  EXPECT_FALSE(smoke.StepField("more", -1, error));
  EXPECT_EQ(error, "more has none to take away");
  EXPECT_TRUE(smoke.StepField("more", 1, error)) << error;
  EXPECT_EQ(smoke.selectedPiece()->Get("more"),
            Json::parse(R"([{"at": [1.5, 1.0], "size": [0.5, 0.5]}])"));
  const auto handles = smoke.Handles();
  auto fire = std::find_if(handles.begin(), handles.end(),
                           [](const RoomEdits::Handle& h) { return h.field == "more"; });
  ASSERT_NE(fire, handles.end());
  smoke.MoveHandle(*fire, 2.04, -1.96);
  EXPECT_EQ(smoke.selectedPiece()->Get("more"),
            Json::parse(R"([{"at": [2.0, -2.0], "size": [0.5, 0.5]}])"));

  // A list the source cannot go without keeps its last point.
  RoomEdits plate;
  plate.Place(Kind("plate"), 0, 0);
  EXPECT_FALSE(plate.StepField("spikes", -1, error));
  EXPECT_NE(error, "");
  EXPECT_EQ(plate.selectedPiece()->Get("spikes").size(), 1u);
}

TEST(RoomEdits, TheThemeGoesRoundTheThemesAndUndoes) {
  RoomEdits edits;
  std::vector<std::string> seen;
  for (size_t i = 0; i < RoomThemes().size(); ++i) {
    seen.push_back(edits.room().theme);
    edits.NextTheme();
  }
  EXPECT_EQ(edits.room().theme, Room::kDefaultTheme);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), RoomThemes().size());
  EXPECT_TRUE(edits.Undo());
  EXPECT_EQ(edits.room().theme, RoomThemes().back());
}

// Each sequence of changes undone step by step comes back to the room it started from, and
// redone comes back to where it ended; a drag is one step however many frames it moved.
TEST(RoomEdits, UndoAndRedoRoundTrip) {
  using Edit = std::function<void(RoomEdits&)>;
  std::string error;
  struct Case {
    const char* what;
    std::vector<Edit> steps;
  };
  const Case cases[] = {
      {"place, move, turn, size",
       {[](RoomEdits& e) { e.Place(Kind("wall"), 1, 1); },
        [](RoomEdits& e) { e.MoveSelectedTo(-2, 3); }, [](RoomEdits& e) { e.TurnSelected(45); },
        [](RoomEdits& e) { e.ResizeSelected(3, 0.4); }}},
      {"fields and delete",
       {[](RoomEdits& e) { e.Place(Kind("saw"), 0, 0); },
        [&](RoomEdits& e) { e.SetField("cutsArm", true, error); },
        [&](RoomEdits& e) { e.SetField("size", 0.7, error); },
        [](RoomEdits& e) { e.DeleteSelected(); }}},
      {"a drag of many frames, then the arm",
       {[](RoomEdits& e) { e.Place(Kind("post"), 0, 0); },
        [](RoomEdits& e) {
          e.BeginChange();
          for (int i = 1; i <= 30; ++i) e.MoveSelectedTo(i * 0.1, i * 0.05);
          e.EndChange();
        },
        [](RoomEdits& e) { e.MoveArm("hand", 1, -5); },
        [](RoomEdits& e) { e.MoveArm("shoulder", 1, -6.5); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomEdits edits;
    std::vector<Room> rooms = {edits.room()};
    for (const Edit& step : c.steps) {
      step(edits);
      ASSERT_NE(edits.room(), rooms.back()) << "a step changed nothing";
      rooms.push_back(edits.room());
    }
    for (size_t i = rooms.size() - 1; i > 0; --i) {
      ASSERT_TRUE(edits.Undo());
      EXPECT_EQ(edits.room(), rooms[i - 1]);
    }
    EXPECT_FALSE(edits.Undo());
    for (size_t i = 1; i < rooms.size(); ++i) {
      ASSERT_TRUE(edits.Redo());
      EXPECT_EQ(edits.room(), rooms[i]);
    }
    EXPECT_FALSE(edits.Redo());
    // A new change after an undo drops what could have been redone.
    edits.Undo();
    edits.Place(Kind("gem"), -3, -3);
    EXPECT_FALSE(edits.canRedo());
  }
}

// A piece's other points are handles of their own: dragged alone, on the grid, undoable.
TEST(RoomEdits, HandlesMoveOnePointOfAPiece) {
  struct Case {
    const char* kind;
    const char* field;
    int index;
    Json after;
  };
  const Case cases[] = {
      {"shuttle", "to", -1, Json::array({-2.0, 1.5})},
      {"slider", "to", 0, Json::array({Json::array({-2.0, 1.5})})},
      {"piranha", "top", -2, 1.5},
      {"fist", "reach", -1, Json::array({-2.0, 1.5})},
      // The size handle puts the box's corner (a saw's edge) at the touch; the turning handle
      // turns the piece to face it, in steps of 5 degrees from straight up.
      {"wall", "size", RoomEdits::Handle::kSize, Json::array({3.9, 3.0})},
      {"saw", "size", RoomEdits::Handle::kSize, 2.5},
      {"saw", "angle", RoomEdits::Handle::kTurn, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RoomEdits edits;
    edits.Place(Kind(c.kind), 0, 0);
    const std::vector<RoomEdits::Handle> handles = edits.Handles();
    auto found = std::find_if(handles.begin(), handles.end(), [&](const RoomEdits::Handle& h) {
      return h.field == c.field && h.index == c.index;
    });
    ASSERT_NE(found, handles.end());
    const Room before = edits.room();
    edits.MoveHandle(*found, -1.96, 1.52);
    EXPECT_EQ(edits.selectedPiece()->Get(c.field), c.after);
    EXPECT_EQ(edits.selectedPiece()->Get("at"), before.pieces.back().Get("at"));
    EXPECT_TRUE(edits.Undo());
    EXPECT_EQ(edits.room(), before);
  }
}

TEST(RoomEdits, PicksTheTopmostPieceNearTheTouch) {
  RoomEdits edits;  // a gem at (0, 3)
  edits.Place(Kind("saw"), 0, 3.2);
  EXPECT_EQ(edits.PieceAt(0.1, 3.1), 1);
  EXPECT_EQ(edits.PieceAt(0, 2.5), 0);
  EXPECT_EQ(edits.PieceAt(3, 3), -1);
}

}  // namespace
