"""The planner's picture of the hanging and gliding pieces: a weight's swing, a post that
shortens it, where a gem on a rope is caught, and which gliders block the way for good."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import pieces_plan  # noqa: E402

ANCHOR, START = (0.0, 3.0), (-3.0, 3.0)


class Swing(unittest.TestCase):
    def test_a_free_swing_keeps_its_length_and_never_rises_above_where_it_was_let_go(self):
        points = pieces_plan.swing(ANCHOR, START, [])
        for p in points:
            self.assertAlmostEqual(math.dist(p, ANCHOR), 3.0, delta=0.01)
            self.assertLessEqual(p[1], START[1] + 0.05)
        # It swings right across, out to the other side.
        self.assertGreater(max(p[0] for p in points), 2.8)

    def test_a_post_below_the_anchor_keeps_the_weight_close_on_the_far_side(self):
        post = ((0.0, 1.0), 0.2)
        points = pieces_plan.swing(ANCHOR, START, [post])
        far = [p for p in points if p[0] > 0.3]
        self.assertTrue(far, "the weight swings past the post")
        for p in far:
            self.assertLessEqual(math.dist(p, post[0]), 1.0 + 0.05)
        self.assertLess(max(p[0] for p in points), 1.2)


class Pieces(unittest.TestCase):
    def level(self, **keys):
        return dict({"targets": [{"at": (-2.0, 3.0), "kind": "gem"}], "posts": [], "ropes": [],
                     "gliders": [], "drops": []}, **keys)

    def test_a_gem_on_a_rope_is_caught_at_the_bottom_of_its_swing(self):
        level = self.level(ropes=[{"anchor": (0.0, 3.0), "at": (-2.0, 3.0), "target": 1}])
        x, y = pieces_plan.aim(level)
        self.assertAlmostEqual(x, 0.0, delta=0.15)
        self.assertAlmostEqual(y, 1.0, delta=0.05)
        self.assertEqual(pieces_plan.keep_off(level), [], "a gem's swing strikes nothing")
        self.assertIsNone(pieces_plan.aim(self.level()))

    def test_only_a_glider_that_repeats_blocks_its_track_for_good(self):
        gate = {"kind": "gate", "from": (-2.0, 0.0), "to": (2.0, 0.0), "size": (1.0, 0.5),
                "duration": 1.0, "delay": 3.0, "saw": False}
        for loop, blocked in ((True, True), (False, False)):
            with self.subTest(loop=loop):
                shapes = pieces_plan.keep_off(self.level(gliders=[dict(gate, loop=loop)]))
                self.assertEqual(any(d((0.0, 0.0)) < 0 for d in shapes), blocked)
                self.assertIn(4.0, pieces_plan.periods(self.level(gliders=[dict(gate, loop=loop)])))


if __name__ == "__main__":
    unittest.main()
