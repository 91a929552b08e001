#include "ui/editor/room_solver.h"

#include <gtest/gtest.h>

namespace {

// What the editor reads off the solver's output: the won line's legs, robustness and path, the
// line of a room it could not win, and nothing from output that holds neither.
TEST(RoomSolver, ReadsTheSolversLine) {
  struct Case {
    const char* output;
    bool answered;
    bool won;
    int legs;
    double robustness;
    size_t points;
  };
  const Case cases[] = {
      {"/tmp/x/lv1.json: won in 2 legs, robustness 0.83: [[0, -5.4], [2.5, 0.0], [0.5, 3.5]]\n",
       true, true, 2, 0.83, 3},
      {"playing...\n/tmp/x/lv1.json: won in 1 legs, robustness 1.00: [[0, -5.4], [0, 3, 0.5]]\n",
       true, true, 1, 1.0, 2},
      {"/tmp/x/lv1.json: no winning path found\n", true, false, 0, 0, 0},
      {"Traceback (most recent call last):\n  File \"solve.py\"\n", false, false, 0, 0, 0},
      {"/tmp/x/lv1.json: won in 2 legs, robustness 0.5: [[0, -5.4]]\n", false, false, 0, 0, 0},
      {"/tmp/x/lv1.json: won in 2 legs, robustness 0.5: [[0, \"a\"], [1, 1]]\n", false, false, 0, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::optional<RoomSolverAnswer> answer = ParseSolverOutput(c.output);
    ASSERT_EQ(answer.has_value(), c.answered);
    if (!answer) continue;
    EXPECT_EQ(answer->won, c.won);
    EXPECT_EQ(answer->legs, c.legs);
    EXPECT_DOUBLE_EQ(answer->robustness, c.robustness);
    EXPECT_EQ(answer->path.size(), c.points);
  }
  const auto held =
      ParseSolverOutput("a: won in 1 legs, robustness 1.00: [[0, -5.4], [0, 3, 0.5]]");
  ASSERT_TRUE(held && held->path.size() == 2);
  EXPECT_EQ(held->path[1].hold, 0.5);
  EXPECT_EQ(held->path[0].hold, std::nullopt);
}

}  // namespace
