"""The designed levels stay readable on every screen and read back as valid sources; the source
reader takes themes and finger holds and refuses what is wrong with one line."""

import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import designs  # noqa: E402
import level_source  # noqa: E402
import levelgen  # noqa: E402
import scenarios  # noqa: E402
import template_builder  # noqa: E402


def _read(data):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(data, f)
    try:
        return level_source.read_level(f.name, "lv99.json", need_solution=False)
    finally:
        os.unlink(f.name)


class Designs(unittest.TestCase):
    def test_every_family_keeps_what_matters_on_screen(self):
        for family in designs.FAMILIES:
            for seed in range(25):
                for d in (0.0, 0.5, 1.0):
                    with self.subTest(family=family, seed=seed, d=d):
                        level = _read(designs.source(family, seed, d))
                        things = ([t["at"] for t in level["targets"]] + level["pickups"]
                                  + [t["at"] for t in level["traps"]] + [level["hand"]]
                                  + [p for h in level["hazards"]
                                     for p in designs._hazard_points(h)]
                                  + designs._gadget_points(level))
                        for x, y in things:
                            self.assertLessEqual(abs(x), designs.SAFE_X)
                            self.assertLessEqual(y, designs.SAFE_TOP)
                            self.assertGreaterEqual(y, designs.SAFE_BOTTOM)
                        template_builder.build(level)  # every source makes a template

    def test_every_hazard_kind_and_gadget_is_in_at_least_five_levels(self):
        import traps_a
        import traps_b
        seen = {kind: set() for kind in traps_a.KINDS + traps_b.HAZARDS}
        folder = os.path.join(ROOT, "content", "levels")
        for name in os.listdir(folder):
            if not name.endswith(".json"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                data = json.load(f)
            for hazard in data.get("hazards", []):
                seen[hazard["kind"]].add(name)
            for key in traps_b.HAZARDS:
                if data.get(key):
                    seen[key].add(name)
        for kind, levels in seen.items():
            self.assertGreaterEqual(len(levels), 5, f"{kind}: only in {sorted(levels)}")

    def test_collector_pickups_lie_on_the_way_home(self):
        for seed in range(40):
            level = _read(designs.source("collector", seed, 0.8))
            hx, hy = level["hand"]
            tx, ty = level["targets"][0]["at"]
            for px, py in level["pickups"]:
                # Distance of the pickup from the straight line between hand and collector.
                cross = abs((tx - hx) * (py - hy) - (ty - hy) * (px - hx))
                length = ((tx - hx) ** 2 + (ty - hy) ** 2) ** 0.5
                self.assertLess(cross / length, 0.6, f"seed {seed}: pickup off the way home")

    def test_one_special_level_in_every_block_of_thirty(self):
        numbers = designs.special_numbers() | {11}
        for first in range(1, designs.LAST_LEVEL + 1, 30):
            self.assertTrue(any(first <= n < first + 30 for n in numbers), f"block {first}")

    def test_difficulty_rises_within_each_group_of_five(self):
        for first in range(designs.FIRST_GENERATED + 3, designs.LAST_LEVEL - 4, 5):
            group = [designs.difficulty(n) for n in range(first, first + 5)]
            self.assertEqual(group, sorted(group), f"group from {first}")


class Source(unittest.TestCase):
    BASE = {"shoulder": [0, -6.6], "hand": [0, -5.4], "targets": [{"at": [0, 4]}]}

    def test_bad_values_are_refused_with_one_line_naming_the_key(self):
        cases = [({"theme": "moon"}, "theme"),
                 ({"solution": [[0, -5.4], [0, 4, -1]]}, "solution[1][2]"),
                 ({"design": 7}, "design")]
        for extra, key in cases:
            with self.subTest(key=key):
                with self.assertRaises(level_source.SourceError) as caught:
                    _read(dict(self.BASE, **extra))
                self.assertIn(f": {key}: ", str(caught.exception))
                self.assertNotIn("\n", str(caught.exception))

    def test_a_level_without_a_winning_path_is_refused_for_the_game(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(self.BASE, f)
        try:
            with self.assertRaisesRegex(level_source.SourceError, "tools/solver/solve.py"):
                level_source.read_level(f.name, "lv99.json")
        finally:
            os.unlink(f.name)

    def test_a_hold_in_the_path_becomes_a_wait_before_the_next_move(self):
        level = _read(dict(self.BASE, solution=[[0, -5.4], [1, 0, 1.5], [0, 4]]))
        steps = scenarios.drag(level["solution"])
        moves = [i for i, s in enumerate(steps) if "move" in s]
        self.assertEqual(steps[moves[0] + 1], {"wait": 1.5})
        self.assertEqual(steps[moves[0]]["move"], {"level": [1.0, 0.0]})
        # The hint goes through the turn, not through the hold's third number.
        self.assertEqual(level["hint"][1], (1.0, 0.0))

    def test_a_theme_picks_the_background_and_the_wall_material(self):
        level = _read(dict(self.BASE, theme="ice", walls=[{"at": [0, 0], "size": [1, 1]}]))
        template = template_builder.build(level)
        by_name = {c["name"]: c for c in template["children"]}
        self.assertEqual(by_name["Background"]["components"][0]["sprite"], "art/background_ice")
        wall = by_name["Walls"]["children"][0]
        self.assertEqual(wall["components"][0]["sprite"], "art/wall_ice")


class SpecialTable(unittest.TestCase):
    def test_a_special_source_missing_from_the_table_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "content", "levels", "special"))
            # The screen check measures the drawings, so the art comes from this checkout.
            os.symlink(os.path.join(ROOT, "content", "art"), os.path.join(root, "content", "art"))
            with open(os.path.join(root, "content", "SpecialLevel.json"), "w") as f:
                json.dump({"specialLevels": [{"name": "other", "referenceLevel": 40}]}, f)
            source = os.path.join(root, "content", "levels", "special", "lost.json")
            with open(source, "w") as f:
                json.dump(dict(Source.BASE, solution=[[0, -5.4], [0, 4]]), f)
            with self.assertRaisesRegex(level_source.SourceError, "no entry in"):
                levelgen.outputs_for(source, root)
            with open(os.path.join(root, "content", "SpecialLevel.json"), "w") as f:
                json.dump({"specialLevels": [{"name": "lost", "referenceLevel": 40}]}, f)
            _, files = levelgen.outputs_for(source, root)
            script = json.loads(files[1][1])
            self.assertIn({"expectLog": "LevelLoaded_40", "within": 1}, script["steps"])


if __name__ == "__main__":
    unittest.main()
