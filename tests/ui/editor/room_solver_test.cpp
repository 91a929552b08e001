#include "ui/editor/room_solver.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWon =
    "/tmp/x/lv1.json: won in 3 legs, robustness 0.83: [[0, -5.4], [2.5, 0.0], [0.5, 3.5]]\n";

// What the editor reads off the solver's output: the path from the won line, the fewest legs and
// win share from the depth line after it (not the won line's own legs and robustness), the line
// of a room it could not win, and nothing from output that lacks either line or garbles one.
TEST(RoomSolver, ReadsTheSolversLines) {
  struct Case {
    std::string output;
    bool answered;
    bool won;
    int legs;
    bool timed;
    double winShare;
    size_t points;
  };
  const Case cases[] = {
      {std::string(kWon) + "/tmp/x/lv1.json: legs 2, win share 0.412\n", true, true, 2, false,
       0.412, 3},
      {"playing...\n/tmp/x/lv1.json: won in 1 legs, robustness 1.00: [[0, -5.4], [0, 3, 0.5]]\n"
       "/tmp/x/lv1.json: legs 1 timed, win share 0.050\n",
       true, true, 1, true, 0.05, 2},
      {"/tmp/x/lv1.json: no winning path found\n", true, false, 0, false, 0, 0},
      // The depth line alone, or before its path, measures no path the editor can draw.
      {"/tmp/x/lv1.json: legs 2, win share 0.412\n", false, false, 0, false, 0, 0},
      {std::string("/tmp/x/lv1.json: legs 2, win share 0.412\n") + kWon, false, false, 0, false, 0,
       0},
      // Won, but the depth measure did not finish.
      {kWon, false, false, 0, false, 0, 0},
      {std::string(kWon) + "/tmp/x/lv1.json: legs 2, win share 1.5\n", false, false, 0, false, 0,
       0},
      {std::string(kWon) + "/tmp/x/lv1.json: legs 0, win share 0.5\n", false, false, 0, false, 0,
       0},
      {"Traceback (most recent call last):\n  File \"solve.py\"\n", false, false, 0, false, 0, 0},
      {"a: won in 2 legs, robustness 0.5: [[0, -5.4]]\na: legs 2, win share 0.5\n", false, false, 0,
       false, 0, 0},
      {"a: won in 2 legs, robustness 0.5: [[0, \"a\"], [1, 1]]\na: legs 2, win share 0.5\n", false,
       false, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::optional<RoomSolverAnswer> answer = ParseSolverOutput(c.output);
    ASSERT_EQ(answer.has_value(), c.answered);
    if (!answer) continue;
    EXPECT_EQ(answer->won, c.won);
    EXPECT_EQ(answer->legs, c.legs);
    EXPECT_EQ(answer->timed, c.timed);
    EXPECT_DOUBLE_EQ(answer->winShare, c.winShare);
    EXPECT_EQ(answer->path.size(), c.points);
  }
  const auto held = ParseSolverOutput(
      "a: won in 1 legs, robustness 1.00: [[0, -5.4], [0, 3, 0.5]]\na: legs 1, win share 1.000");
  ASSERT_TRUE(held && held->path.size() == 2);
  EXPECT_EQ(held->path[1].hold, 0.5);
  EXPECT_EQ(held->path[0].hold, std::nullopt);
}

}  // namespace
