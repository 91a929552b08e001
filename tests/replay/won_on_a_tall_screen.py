#!/usr/bin/env python3
"""Plays the winning scripts of a table of levels on a phone's screen taller than 9:16
(1080 by 2400), where the level is shrunk to fit the screen's width, and fails on any level
not won there.

    python3 tests/replay/won_on_a_tall_screen.py GAME [ROOT]

The table is the first level of every block of thirty and the level that brings in each idea
of the curriculum (tools/levelgen/curriculum.py): the first of each hazard, gadget and piece
(the joint rope, the gliders, the falling rocks), the decoy, the bubble, the collector. The
scripts touch the level in its own units ({"level": [x, y]}), so they mean the same spots of it
as on the 1080 by 1920 screen make replay plays them on; `tools/solver/replay.py --screen
1080x2400` plays every level that way.
"""

import concurrent.futures
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import curriculum  # noqa: E402
import designs  # noqa: E402
import replay  # noqa: E402

SCREEN = (1080, 2400)  # 9:20, a common phone; the level is shrunk to 0.8 of its size
JOBS = 2


def table(root):
    """The level numbers the check plays, in order."""
    ideas = {number: curriculum.ideas_of(number, source)
             for number, source in curriculum.sources(root).items()}
    introduced = {first for first, _, _ in curriculum.table(ideas).values()}
    return sorted(introduced | set(range(1, designs.LAST_LEVEL + 1, 30)))


def main(argv):
    if not 1 <= len(argv) <= 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    game = os.path.abspath(argv[0])
    root = os.path.abspath(argv[1] if len(argv) > 1 else ROOT)
    found = replay.scripts(root)
    numbers = table(root)
    missing = [n for n in numbers if n not in found]
    for n in missing:
        print(f"level {n}: in the table, but has no winning script", file=sys.stderr)
    levels = [(n, found[n]) for n in numbers if n in found]
    shares = [levels[i::JOBS] for i in range(JOBS)]
    not_won = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        played = [r for share in pool.map(lambda s: replay.play(game, root, s, SCREEN), shares)
                  for r in share]
    for number, path, why in sorted(played):
        if why:
            not_won.append(number)
            print(f"level {number}: not won at {SCREEN[0]}x{SCREEN[1]} "
                  f"({os.path.relpath(path, root)}: {why})", file=sys.stderr)
    print(f"{len(levels) - len(not_won)} of {len(levels)} levels won at {SCREEN[0]}x{SCREEN[1]}: "
          + ", ".join(str(n) for n, _ in levels))
    return 1 if not_won or missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
