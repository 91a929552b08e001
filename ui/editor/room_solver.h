#pragma once
// RoomSolver: asks the repository's solver (tools/solver/solve.py) for a winning path through a
// room, in the background. The room is written as a level source into a scratch folder and
// solved there (tools/solver/solve_room.py: solve.py --sources, then the depth measure of
// tools/solver/depth.py on the room with its path), in a process of its own, so the game goes
// on meanwhile;
// the answer is picked up by polling, once a frame. Only where the tools are: on the desktop,
// run from a checkout (tools/solver beside the content folder).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/editor/room/room.h"

/// What the solver said of a room.
struct RoomSolverAnswer {
  bool won = false;
  /// The fewest legs of a winning path (its straight strokes, holds not counted), as the depth
  /// measure finds them: the straight stroke and one-turn detours are always tried.
  int legs = 0;
  /// Only paths with a hold won: legs counts those.
  bool timed = false;
  /// The share of the depth measure's plausible paths that win.
  double winShare = 0;
  std::vector<RoomPathPoint> path;
  /// When it is not won: why, in one line.
  std::string why;
};

/// The answer in the solver's output for a room: the path from the won line ("DIR/lv1.json: won
/// in 2 legs, robustness 0.83: [[0, -5.4], [2, 0], [0, 3]]"), legs and share from the depth line
/// after it ("DIR/lv1.json: legs 2, win share 0.412", " timed" after the legs when only a hold
/// wins), or "...: no winning path found"; null when the text holds neither a loss nor both
/// won lines.
std::optional<RoomSolverAnswer> ParseSolverOutput(const std::string& text);

class RoomSolver {
 public:
  RoomSolver();
  /// Stops a search still running (its process is ended).
  ~RoomSolver();
  RoomSolver(const RoomSolver&) = delete;
  RoomSolver& operator=(const RoomSolver&) = delete;

  /// The checkout's root when its solver is there (found from the content folder), or "".
  static std::string ToolsRoot();
  /// Starts solving room; false with why set when it cannot start (no tools, one running).
  bool Start(const Room& room, std::string& why);
  bool running() const;
  /// The answer once the search has ended, taken once; null while it runs or when none ran.
  std::optional<RoomSolverAnswer> Take();

 private:
  struct Search;
  std::shared_ptr<Search> search_;
};
