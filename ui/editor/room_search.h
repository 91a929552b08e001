#pragma once
// RoomSearch: looks for a winning path through a room inside the game itself, where the
// repository's solver cannot run (the page) or is not wanted. It draws up a small set of finger
// strokes the way the solver's planner does (the straight stroke, then detours turning at the
// corners of the walls and posts and beside the traps, one turn before two, the shorter
// first) and plays each on a copy of the room of its own: the room's template, as Play builds
// it, in a scene out of sight that is stepped at the game's frame without drawing or sound,
// the finger moved as a scripted player moves it. The first stroke the hand wins with is the
// answer; when the budget of strokes is spent without a win, the answer says so.
//
// The work is cut into slices, one a frame: a slice plays at most a fixed number of the copy's
// frames (or builds the next copy, or checks a fixed number of the next strokes' legs; the
// first two make the room's template and draw up its turning points), so the editor goes on
// drawing and taking touches while it searches, also where there are no threads.

#include <memory>
#include <vector>

#include "ui/editor/room/room.h"
#include "ui/editor/room_solver.h"

struct RoomSearchBudget {
  /// Strokes played at most before the search gives up.
  int strokes = 40;
  /// Frames of a copy of the room played in one slice.
  int framesPerSlice = 20;
  /// Legs of the next strokes checked for clearance in one slice.
  int legChecksPerSlice = 16;
};

/// The strokes the search tries for room, in the order it plays them, at most count of them:
/// every stroke starts on the hand and ends on the room's first true target. Empty when the
/// room has no true target.
std::vector<std::vector<RoomPathPoint>> RoomSearchStrokes(const Room& room, int count);

/// The straight stretches of a finger path as a player draws it: its turns (of more than a few
/// degrees) plus one.
int RoomPathLegs(const std::vector<RoomPathPoint>& path);

class RoomSearch {
 public:
  /// What one slice did: frames of a copy played, copies built, legs checked.
  struct Work {
    int frames = 0;
    int built = 0;
    int legChecks = 0;
  };

  /// The room must pass CheckRoom (the editor's Problem() is empty).
  explicit RoomSearch(const Room& room, RoomSearchBudget budget = {});
  ~RoomSearch();
  RoomSearch(const RoomSearch&) = delete;
  RoomSearch& operator=(const RoomSearch&) = delete;

  /// Does the next slice of the search; false once it has ended (then answer() holds).
  bool Slice();
  bool done() const;
  /// The answer once done: won with the winning path, its legs and the share of the strokes
  /// played that won; or not won, with why.
  const RoomSolverAnswer& answer() const;
  /// The work of the last slice.
  const Work& lastSlice() const;
  /// Strokes played to their end so far.
  int played() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
