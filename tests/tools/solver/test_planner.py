"""The solver's planner proposes paths the hand can follow, and the order step numbers levels
from the most forgiving to the least."""

import json
import math
import os
import random
import sys
import tempfile
import unittest
from unittest import mock

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import designs  # noqa: E402
import order  # noqa: E402
import planner  # noqa: E402
import replay  # noqa: E402
import scenarios  # noqa: E402
import solve  # noqa: E402
import traps_a  # noqa: E402


def _level(walls=(), traps=(), targets=None):
    return {"hand": (0, -5.4), "shoulder": (0, -6.6),
            "targets": targets or [{"at": (0.0, 4.0), "kind": "gem"}],
            "walls": [dict(w, angle=w.get("angle", 0)) for w in walls],
            "traps": [dict({"kind": "saw", "size": 1.0, "angle": 0, "cutsArm": False}, **t)
                      for t in traps], "pickups": []}


def _hazard(kind):
    """A hazard as the designs place it across the straight way, with the defaults the source
    reader fills in."""
    hazard = designs._hazard(kind, 0.0, 0.0, 1, 0.5)
    for name, (_, default) in traps_a._spec()[kind].items():
        if name not in hazard and default is not traps_a.REQUIRED:
            hazard[name] = default
    return hazard


def _danger_lines(h):
    """Where a hazard strikes at some moment, as line pieces: the track of what moves (a
    beetle, a sliding block, a leaping fish, a beam), each point of what stands still."""
    kind, at = h["kind"], h["at"]
    if kind == "shuttle":
        return [(at, h["to"])]
    if kind == "slider":
        return list(zip(h["from"], h["to"]))
    if kind == "piranha":
        return [((at[0], h["water"]), (at[0], h["top"]))]
    if kind == "laser":
        half = h["length"] / 2
        return [((at[0] - half, at[1]), (at[0] + half, at[1]))]
    return [(p, p) for p in designs._hazard_points(h)]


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

    def test_paths_keep_the_hand_off_every_place_a_hazard_or_gadget_can_hurt(self):
        # Each hazard across the straight way, built as the designs build it; a path that
        # passes where the hazard strikes only at some moments would win by luck alone.
        cases = {kind: dict(_level(walls=[{"at": (2.0, 0.9), "size": (0.8, 0.8)}]),
                            hazards=[_hazard(kind)])
                 for kind in designs.HAZARD_KINDS}
        cases["bombs"] = dict(_level(), bombs=[{"at": (-0.8, 0.0)}, {"at": (0.8, 0.0)}])
        cases["fist"] = dict(_level(), fists=[{"at": (-1.0, 1.0), "size": (4.0, 1.4)}])
        cases["snow gun"] = dict(_level(), snowGuns=[{"at": (0.6, 0.0), "size": (3.0, 1.0)}])
        for name, level in cases.items():
            with self.subTest(name):
                hurts = [s for h in level.get("hazards", []) for s in _danger_lines(h)]
                hurts += [(b["at"], b["at"]) for b in level.get("bombs", [])]
                boxes = level.get("fists", []) + level.get("snowGuns", [])
                # The narrowest margin alone: it is the one that comes closest.
                with mock.patch.object(planner, "MARGINS", (min(planner.MARGINS),)):
                    found = planner.candidates(level, random.Random(5))
                self.assertTrue(found)
                for path in found:
                    # Up to the target, which the hand may reach into at the end.
                    along = [p for p in _samples(path) if math.dist(p, path[-1]) > 0.8]
                    for p in along:
                        for a, b in hurts:
                            self.assertGreater(planner._segment_distance(p, a, b),
                                               planner.HAND_RADIUS, f"{path}")
                        for box in boxes:
                            self.assertGreater(planner._box_distance(p, box["at"], box["size"], 0),
                                               planner.HAND_RADIUS - 0.01, f"{path}")

    def test_the_hardest_hazard_and_gadget_designs_leave_the_hand_a_way_to_the_gem(self):
        import level_source
        families = list(designs.HAZARD_FAMILIES) + list(designs.GADGET_FAMILIES)
        for family in families:
            for seed in range(2):
                with self.subTest(family=family, seed=seed):
                    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                        json.dump(designs.source(family, seed, 1.0), f)
                    try:
                        level = level_source.read_level(f.name, "lv99.json", need_solution=False)
                    finally:
                        os.unlink(f.name)
                    room = planner.Room(level, min(planner.MARGINS))
                    gem = next(t for t in level["targets"] if t["kind"] != "decoy")["at"]
                    self.assertIsNotNone(room.route(tuple(level["hand"]), gem))

    def test_every_hazard_kind_has_a_shape_to_keep_off(self):
        for kind in traps_a.KINDS:
            hazard = _hazard(kind) if kind != "watcher" else {"kind": kind, "at": [0, 0]}
            with self.subTest(kind):
                self.assertTrue(planner.hazard_shapes(hazard))


class Holds(unittest.TestCase):
    PATH = [(0, -5.4), (2.0, 0.0), (0.0, 4.0)]

    def test_each_variant_holds_once_for_its_length_and_keeps_the_path_s_turns(self):
        variants = planner.with_holds(self.PATH, (0.5, 2.0))
        self.assertTrue(variants)
        for variant in variants:
            held = [p for p in variant if len(p) == 3]
            self.assertEqual(len(held), 1)
            self.assertIn(held[0][2], (0.5, 2.0))
            for turn in self.PATH:
                self.assertIn(turn, [tuple(p[:2]) for p in variant])
        # Holding on the hand (before the first move) is among them: the lamps ask for it.
        self.assertIn((0, -5.4, 0.5), [v[0] for v in variants])

    def test_the_game_is_told_to_wait_where_the_path_holds(self):
        for variant in planner.with_holds(self.PATH, (1.5,)):
            with self.subTest(variant=variant):
                steps = solve.trial_script(60, variant)["steps"]
                k = next(i for i, p in enumerate(variant) if len(p) == 3)
                # The step that brings the finger to the held point (or puts it down there).
                reach = [i for i, s in enumerate(steps) if "down" in s or "move" in s][k]
                where = steps[reach].get("down", steps[reach].get("move"))["level"]
                self.assertEqual(where, list(variant[k][:2]))
                self.assertEqual(steps[reach + 1], {"wait": 1.5})

    def test_hold_lengths_follow_the_timed_hazards_periods(self):
        level = {"hazards": [{"kind": "watcher", "speed": 4.0}], "lamps": [], "smoke": []}
        holds = solve.holds_for(level)
        self.assertIn(4.0, holds)
        self.assertGreater(max(holds), 4.0)  # a whole look and part of the next
        self.assertEqual(solve.holds_for({"hazards": []}), solve.HOLDS)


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
