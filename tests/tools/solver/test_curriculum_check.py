"""The curriculum check fails a level set that breaks one of its bounds, naming the levels and
why, and passes one that keeps them all: a set of 120 small rooms, each its own, deep enough,
getting harder block by block, with one fault planted at a time."""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import curriculum_check  # noqa: E402

LAST = 120  # four blocks: every rule has a block to judge, the late ones from level 100 on
FAMILIES = 12  # level n is of family n % 12: two or three of each in every block of thirty


def clean(n):
    """Level n's source: a wall whose height in the room and size no other level shares (so no
    mirroring or shift makes two rooms one), three legs, a win share falling with n."""
    k = n - 1
    wall = {"at": [1.2, -3.6 + 1.0 * (k % 9)],
            "size": [0.6 + 1.0 * (k // 9 % 5), 0.6 + 1.0 * (k // 45)]}
    return {"shoulder": [0, -6.6], "hand": [0, -5.4], "targets": [{"at": [-1.0, 5.0]}],
            "walls": [wall], "design": f"family{n % FAMILIES}/{n}/0.5",
            "depth": {"legs": 3, "timed": False, "winShare": round(0.6 - 0.004 * n, 3),
                      "candidates": 80}}


def mirrored_copy(levels, of, at, shift):
    """Level at becomes level of's room mirrored, moved sideways and a little jittered."""
    room = json.loads(json.dumps(levels[of]))
    for thing in room["walls"] + room["targets"]:
        thing["at"] = [round(-thing["at"][0] + shift, 2), round(thing["at"][1] + 0.05, 2)]
    levels[at] = dict(room, design=levels[at]["design"], depth=levels[at]["depth"])


def with_depth(**figures):
    def change(levels):
        for n, values in figures.items():
            levels[int(n[2:])]["depth"].update(values)
    return change


def family(name, numbers):
    def change(levels):
        for n in numbers:
            levels[n]["design"] = f"{name}/{n}/0.5"
    return change


def without_depth(n):
    def change(levels):
        del levels[n]["depth"]
    return change


# (what, the fault planted in the clean set, the rule that fails, words one of its lines holds;
# a block of two-leg levels breaks the one-turn bound as well as the median one)
CASES = [
    ("a straight stroke at 35", with_depth(lv35={"legs": 1}), "depth",
     ["level 35", "straight stroke"]),
    ("a straight stroke below 30 is a first lesson", with_depth(lv12={"legs": 1}), None, None),
    ("a straight stroke with a hold is a timed move", with_depth(lv35={"legs": 1, "timed": True}),
     None, None),
    ("four one-turn levels in a block",
     with_depth(lv31={"legs": 2}, lv40={"legs": 2}, lv50={"legs": 2}, lv60={"legs": 2}), "depth",
     ["levels 31-60", "4 are won with one turn", "31, 40, 50, 60"]),
    ("three one-turn levels in a block", with_depth(lv31={"legs": 2}, lv40={"legs": 2},
                                                    lv50={"legs": 2}), None, None),
    ("most of 100-120 in two legs and no hold",
     with_depth(**{f"lv{n}": {"legs": 2} for n in range(100, 112)}), "depth",
     ["levels 100-120", "median", "100, 101"]),
    ("a block easier than the one before",
     with_depth(**{f"lv{n}": {"winShare": 0.9} for n in range(61, 91)}), "depth",
     ["levels 61-90", "rises over levels 31-60"]),
    ("a level without its figures", without_depth(77), "depth", ["level 77", "no depth"]),
    ("a mirrored, shifted copy", lambda levels: mirrored_copy(levels, 40, 70, 1.3), "layouts",
     ["levels 40 and 70", "same room"]),
    ("a family in four levels of a block", family("gate", [91, 95, 100, 117]), "families",
     ["levels 91-120", "\"gate\"", "91, 95, 100, 117"]),
]


def write(root, levels):
    folder = os.path.join(root, "content", "levels")
    os.makedirs(folder, exist_ok=True)
    for n, source in levels.items():
        with open(os.path.join(folder, f"lv{n}.json"), "w", encoding="utf-8") as f:
            json.dump(source, f)


class CurriculumCheckTest(unittest.TestCase):
    def run_check(self, change=None):
        levels = {n: clean(n) for n in range(1, LAST + 1)}
        if change:
            change(levels)
        with tempfile.TemporaryDirectory() as root:
            write(root, levels)
            return curriculum_check.check(root, LAST), root

    def test_a_clean_set_passes(self):
        failures, _ = self.run_check()
        self.assertEqual(failures, {"levels": [], "depth": [], "layouts": [], "families": []})

    def test_each_fault_fails_with_its_levels(self):
        for what, change, rule, words in CASES:
            with self.subTest(what):
                failures, _ = self.run_check(change)
                broken = {k: v for k, v in failures.items() if v}
                if rule is None:
                    self.assertEqual(broken, {})
                    continue
                self.assertEqual(list(broken), [rule], broken)
                naming = [line for line in broken[rule] if all(w in line for w in words)]
                self.assertEqual(len(naming), 1, broken[rule])

    def test_a_special_level_is_judged_at_its_number(self):
        levels = {n: clean(n) for n in range(1, LAST + 1)}
        special = dict(levels[50], depth=dict(levels[50]["depth"], legs=1))
        with tempfile.TemporaryDirectory() as root:
            write(root, levels)
            os.makedirs(os.path.join(root, "content", "levels", "special"))
            with open(os.path.join(root, "content", "levels", "special", "gate.json"), "w") as f:
                json.dump(special, f)
            with open(os.path.join(root, "content", "SpecialLevel.json"), "w") as f:
                json.dump({"specialLevels": [{"name": "gate", "referenceLevel": 50}]}, f)
            failures = curriculum_check.check(root, LAST)
        self.assertEqual(failures["depth"], [
            "level 50: won by a straight stroke (from level 30 on, a level needs a turn or a hold)"])

    def test_the_report_prints_every_failure_and_the_default_the_first(self):
        levels = {n: clean(n) for n in range(1, LAST + 1)}
        with_depth(lv35={"legs": 1}, lv36={"legs": 1}, lv37={"legs": 1})(levels)
        with tempfile.TemporaryDirectory() as root:
            write(root, levels)
            for flags, shown in (([], ["level 35"]), (["--report"], ["level 35", "level 36",
                                                                     "level 37"])):
                errors = io.StringIO()
                with contextlib.redirect_stderr(errors):
                    code = curriculum_check.main(["--root", root, "--last", str(LAST)] + flags)
                self.assertEqual(code, 1)
                lines = [line for line in errors.getvalue().splitlines() if "straight" in line]
                self.assertEqual([line.split(":")[0] for line in lines], shown)


if __name__ == "__main__":
    unittest.main()
