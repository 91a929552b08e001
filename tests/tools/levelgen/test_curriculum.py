"""The curriculum names what a block of levels fails to bring, and fit_curriculum picks the
designed levels that break the curriculum's bounds."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import curriculum  # noqa: E402
import fit_curriculum  # noqa: E402


def _levels(ideas_by_number):
    """Every level of 270 with the basics only, but those given."""
    levels = {n: {"wrap"} for n in range(1, 271)}
    levels.update(ideas_by_number)
    return levels


class Rules(unittest.TestCase):
    def test_blocks_without_anything_new_and_single_idea_endings_are_named(self):
        # The last sixty pair an idea of their block's own with the decoy.
        late_pairs = {n: {f"late{(n - 1) // 30}", "decoy"} for n in range(211, 271)}
        cases = [
            ("every block new, every late level a pair",
             {**{lo: {f"idea{lo}"} for lo in range(1, 211, 30)}, **late_pairs}, []),
            ("a block that repeats the one before",
             {**{lo: {f"idea{lo}"} for lo in range(1, 211, 30) if lo != 61}, 61: {"idea31"},
              **late_pairs}, ["levels 61-90"]),
            ("a late level with one idea",
             {**{lo: {f"idea{lo}"} for lo in range(1, 211, 30)}, **late_pairs, 250: {"late8"}},
             ["lv250"]),
        ]
        for name, ideas, expected in cases:
            with self.subTest(name):
                found = curriculum.problems(_levels(ideas))
                self.assertEqual([line.split(":")[0] for line in found], expected)


class _Level:
    def __init__(self, number, legs, share, design=True, timed=False):
        self.number = number
        self.depth = {"legs": legs, "timed": timed, "winShare": share, "candidates": 80}
        self.source = {"design": f"rooms/{number * 10}/0.5" if design else None, "walls": [],
                       "traps": [], "pickups": [],
                       # Two targets whose heights differ from level to level: no two rooms alike.
                       "targets": [{"at": [0.0, 4.0]}, {"at": [1.0, float(number)]}]}


class Redraw(unittest.TestCase):
    def _set(self, changes):
        """Levels 1-90, each its own room, three legs deep and won by half of the candidates."""
        levels = {n: _Level(n, 3, 0.5, design=n >= 48) for n in range(1, 91)}
        levels.update({n: _Level(n, *args) for n, args in changes.items()})
        return levels

    def test_what_breaks_a_bound_is_drawn_again_and_hand_made_levels_only_named(self):
        cases = [
            ("nothing breaks", {}, [], []),
            ("a designed straight stroke", {70: (1, 0.5)}, [70], []),
            ("a hand-made straight stroke", {40: (1, 0.5, False)}, [], ["level 40"]),
            ("a timed straight stroke is fine", {70: (1, 0.5, True, True)}, [], []),
            ("one-turn levels past three, the most won first",
             {61: (2, 0.4), 62: (2, 0.45), 63: (2, 0.5), 64: (2, 0.6)}, [64], []),
            ("a block whose win share rises: its most won levels",
             {61: (3, 0.95), 62: (3, 0.9), 63: (3, 0.9)}, [61, 62], []),
        ]
        for name, changes, expected, notes in cases:
            with self.subTest(name):
                redo, said = fit_curriculum.to_redraw(self._set(changes), last=90)
                self.assertEqual(redo, expected)
                self.assertEqual([line.split(":")[0] for line in said], notes)


if __name__ == "__main__":
    unittest.main()
