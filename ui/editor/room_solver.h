#pragma once
// RoomSolver: asks the repository's solver (tools/solver/solve.py) for a winning path through a
// room, in the background. The room is written as a level source into a scratch folder and
// solved there (solve.py --sources), in a process of its own, so the game goes on meanwhile;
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
  /// The straight strokes of the winning path.
  int legs = 0;
  /// The share of the winning path's perturbed replays that still win.
  double robustness = 0;
  std::vector<RoomPathPoint> path;
  /// When it is not won: why, in one line.
  std::string why;
};

/// The answer in solve.py's line for a source ("DIR/lv1.json: won in 2 legs, robustness 0.83:
/// [[0, -5.4], [2, 0], [0, 3]]" or "...: no winning path found"); null when the text holds
/// neither.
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
