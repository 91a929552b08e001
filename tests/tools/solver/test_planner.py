"""The solver's planner proposes paths the hand can follow, and the order step numbers levels
from the most forgiving to the least."""

import json
import math
import os
import random
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import order  # noqa: E402
import planner  # noqa: E402
import replay  # noqa: E402


def _level(walls=(), traps=(), targets=None):
    return {"hand": (0, -5.4), "shoulder": (0, -6.6),
            "targets": targets or [{"at": (0.0, 4.0), "kind": "gem"}],
            "walls": [dict(w, angle=w.get("angle", 0)) for w in walls],
            "traps": [dict({"kind": "saw", "size": 1.0, "angle": 0, "cutsArm": False}, **t)
                      for t in traps], "pickups": []}


def _samples(path, step=0.05):
    for a, b in zip(path, path[1:]):
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n + 1):
            yield (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)


class Planner(unittest.TestCase):
    def test_paths_start_on_the_hand_end_on_the_target_and_keep_off_what_is_in_the_way(self):
        cases = {
            "saw on the straight way": _level(traps=[{"at": (0.0, 0.0)}]),
            "wall across with a gap on the left": _level(
                walls=[{"at": (1.0, 0.0), "size": (7.0, 0.6)}]),
            "decoy between": _level(targets=[{"at": (0.0, 4.0), "kind": "gem"},
                                             {"at": (0.0, 1.0), "kind": "decoy"}]),
        }
        for name, level in cases.items():
            with self.subTest(name):
                found = planner.candidates(level, random.Random(3))
                self.assertTrue(found)
                walls, traps = planner._shapes(level)
                for path in found:
                    self.assertEqual(path[0], (0, -5.4))
                    self.assertEqual(path[-1], tuple(level["targets"][0]["at"]))
                    # The last step may reach into the target; the rest keeps the hand clear.
                    for p in _samples(path[:-1]):
                        for distance, _ in walls + traps:
                            self.assertGreater(distance(p), planner.HAND_RADIUS, f"{path} at {p}")

    def test_the_way_home_is_pulled_straight_unless_a_wall_holds_the_arm_off_the_saw(self):
        # Round the left of the saw and over a block: the arm comes home bent round the block.
        detour = [(0, -5.4), (-3.0, -1.0), (-3.0, 3.0), (0, 4)]
        bare = _level(traps=[{"at": (0.0, 0.0)}])
        shielded = _level(traps=[{"at": (0.0, 0.0)}],
                          walls=[{"at": (-1.5, 1.5), "size": (1.0, 1.0)}])
        self.assertLess(planner.home_risk(bare, detour), 0)
        self.assertGreater(planner.home_risk(shielded, detour), 0)


class Order(unittest.TestCase):
    def test_the_most_forgiving_level_takes_the_first_number_and_ties_keep_the_design_order(self):
        def lv(robustness, d):
            return {"robustness": robustness, "design": f"gate/1/{d}"}
        levels = [(48, lv(0.5, 0.1)), (49, lv(1.0, 0.9)), (51, lv(1.0, 0.2)), (52, lv(0.8, 0.3))]
        self.assertEqual(order.new_order(levels), [(51, 48), (49, 49), (52, 51), (48, 52)])


class Replay(unittest.TestCase):
    def test_a_special_levels_script_stands_for_its_number(self):
        with tempfile.TemporaryDirectory() as root:
            made = os.path.join(root, "tests", "scenarios", "levels")
            designed = os.path.join(root, "tests", "replay", "levels")
            os.makedirs(made)
            os.makedirs(designed)
            os.makedirs(os.path.join(root, "content"))
            for name in ("lv11_win.json", "lv12_win.json", "lv12_lose_cut.json"):
                open(os.path.join(made, name), "w").close()
            for name in ("lv60_win.json", "special_night_win.json"):
                open(os.path.join(designed, name), "w").close()
            with open(os.path.join(root, "content", "SpecialLevel.json"), "w") as f:
                json.dump({"specialLevels": [{"name": "night", "referenceLevel": 11}]}, f)
            found = replay.scripts(root)
            self.assertEqual(sorted(found), [11, 12, 60])
            self.assertTrue(found[11].endswith("special_night_win.json"))


if __name__ == "__main__":
    unittest.main()
