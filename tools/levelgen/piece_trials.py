#!/usr/bin/env python3
"""piece_trials: sources of a few seeds of every family of the hanging, gliding and falling
pieces (designs_pieces.py), written away from content/ to be tried out before the plan takes
a family.

    python3 tools/levelgen/piece_trials.py OUT_DIR SEEDS

Writes OUT_DIR/lvN.json from lv101 on (skipping the special levels' numbers), the difficulty
of each family's seeds spread from 0.2 to 0.8, each checked on screen as levelgen checks a
level, and prints which design each number got.
"""

import os
import sys

sys.dont_write_bytecode = True

import designs  # noqa: E402
import designs_pieces  # noqa: E402
import level_source  # noqa: E402
import levelgen  # noqa: E402
import onscreen_check  # noqa: E402
import template_builder  # noqa: E402


def write_trials(out, seeds, first=101):
    """Writes seeds sources of every family as out/lvN.json, numbered from first on; returns
    {number: (family, seed, difficulty)}."""
    specials = designs.special_numbers()
    os.makedirs(out, exist_ok=True)
    written, number = {}, first
    for family in designs_pieces.FAMILIES:
        for k in range(seeds):
            while number in specials:
                number += 1
            seed, d = number * 10, round(0.2 + 0.6 * k / max(1, seeds - 1), 2)
            path = os.path.join(out, f"lv{number}.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(designs.as_text(designs.source(family, seed, d)))
            level = level_source.read_level(path, path, need_solution=False)
            onscreen_check.check(path, template_builder.build(level), designs.ROOT,
                                 levelgen.scene_layout())
            written[number] = (family, seed, d)
            number += 1
    return written


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: piece_trials.py OUT_DIR SEEDS  (writes trial sources of every family)")
    for n, (family, seed, d) in write_trials(sys.argv[1], int(sys.argv[2])).items():
        print(f"lv{n}: {family}/{seed}/{d}")
