"""The depth figures: legs are counted at real turns, a path with a hold is reported as timed
only when nothing without one wins, the candidate set is the same fixed-size set every time and
holds the straight stroke and one-turn detours, and the figures go into a source without
disturbing how a hand-made one is written."""

import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import depth  # noqa: E402
import solve  # noqa: E402

STRAIGHT = [(0, -5.4), (0, 4)]
ONE_TURN = [(0, -5.4), (3, 0), (0, 4)]
THREE_LEGS = [(0, -5.4), (3, -2), (3, 2), (0, 4)]


class LegsTest(unittest.TestCase):
    def test_legs(self):
        for what, path, legs in [
            ("a straight stroke", STRAIGHT, 1),
            ("one turn", ONE_TURN, 2),
            ("two turns", THREE_LEGS, 3),
            ("a point on the way, no turn", [(0, -5.4), (0, 0), (0, 4)], 1),
            ("a wobble under ten degrees", [(0, -5.4), (0.3, 0), (0, 4)], 1),
            ("a hold on the way adds no leg", [(0, -5.4), (0, 0, 1.5), (0, 4)], 1),
            ("a point repeated", [(0, -5.4), (3, 0), (3, 0), (0, 4)], 2),
            ("a corner rounded in small steps is one turn",
             [(0, -5.4), (2.7, -4.1), (2.9, -3.9), (3.0, -3.7), (3.0, 3.0)], 2),
            ("a step aside as wide as the hand", [(0, -5.4), (0, 0), (0.8, 0.2), (0.8, 4)], 3),
            ("a last short step to settle over the target", [(0, -5.4), (0, 4), (0.2, 4.1)], 1),
        ]:
            with self.subTest(what):
                self.assertEqual(depth.legs(path), legs)


class FiguresTest(unittest.TestCase):
    def test_figures(self):
        held = [(0, -5.4, 1.0), (0, 4)]
        for what, candidates, won, legs, timed, share in [
            ("the fewest legs of the winners", [STRAIGHT, ONE_TURN, THREE_LEGS],
             [False, True, True], 2, False, 0.667),
            ("a held straight stroke does not hide an untimed one-turn winner",
             [held, ONE_TURN, STRAIGHT], [True, True, False], 2, False, 0.667),
            ("only a path with a hold wins", [held, ONE_TURN, STRAIGHT], [True, False, False],
             1, True, 0.333),
        ]:
            with self.subTest(what):
                record = depth.figures(candidates, won)
                self.assertEqual((record["legs"], record["timed"], record["winShare"],
                                  record["candidates"]), (legs, timed, share, len(candidates)))

    def test_paths_beside_the_set_count_for_legs_but_not_the_share(self):
        record = depth.figures([STRAIGHT, ONE_TURN], [False, False],
                               [(THREE_LEGS, True), (ONE_TURN, False)])
        self.assertEqual((record["legs"], record["winShare"]), (3, 0.0))


def _room(walls=(), hazards=()):
    return {"hand": (0, -5.4), "shoulder": (0, -6.6), "targets": [{"at": (0.0, 4.0),
                                                                    "kind": "gem"}],
            "walls": [dict(w, angle=0) for w in walls], "traps": [], "pickups": [],
            "hazards": list(hazards)}


class CandidateSetTest(unittest.TestCase):
    def test_fixed_size_same_every_time_with_the_simple_paths(self):
        wall = {"at": (-1.0, 0.0), "size": (6.0, 0.6)}  # a gap on the right
        for what, level in [("an open room", _room()), ("a wall with a gap", _room([wall]))]:
            with self.subTest(what):
                first = depth.candidate_set(level, 7, solve.HOLDS)
                self.assertEqual(len(first), depth.SIZE)
                self.assertEqual(first, depth.candidate_set(level, 7, solve.HOLDS))
                self.assertEqual(first[0], [(0, -5.4), (0.0, 4.0)])
                turns = [c for c in first if len(c) == 3 and depth.legs(c) == 2]
                self.assertGreater(len(turns), 0)

    def test_one_turn_detours_go_round_a_wall(self):
        wall = {"at": (-1.0, 0.0), "size": (6.0, 0.6)}  # x from -4 to 2: the gap is at x > 2.4
        detours = depth.one_turn_detours(_room([wall]), (0, -5.4), (0.0, 4.0))
        self.assertGreater(len(detours), 0)
        for path in detours:
            via = path[1]
            # Both legs pass the wall's level (y = 0) in the gap.
            for a, b in ((path[0], via), (via, path[2])):
                if (a[1] - 0) * (b[1] - 0) < 0:
                    x = a[0] + (b[0] - a[0]) * (0 - a[1]) / (b[1] - a[1])
                    self.assertGreater(x, 2.0, path)


class WriteKeyTest(unittest.TestCase):
    def test_the_key_is_added_or_replaced_and_the_rest_kept(self):
        hand_made = ('{\n "title": "Two lines",\n "shoulder": [0, -6.6], "hand": [0, -5.4],\n'
                     ' "targets": [{"at": [0, 3]}]\n}\n')
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lv9.json")
            with open(path, "w") as f:
                f.write(hand_made)
            solve.write_key(path, "depth", {"legs": 2})
            solve.write_key(path, "depth", {"legs": 3})
            with open(path) as f:
                text = f.read()
        self.assertEqual(text, hand_made[:-3] + ',\n "depth": {"legs": 3}\n}\n')
        self.assertEqual(json.loads(text)["depth"], {"legs": 3})


if __name__ == "__main__":
    unittest.main()
