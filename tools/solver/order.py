#!/usr/bin/env python3
"""order: numbers the designed levels from the most forgiving to the least.

    python3 tools/solver/order.py            renumber, then run tools/levelgen/levelgen.py
    python3 tools/solver/order.py --dry-run  print the new order only

The solver's robustness (the share of slightly changed replays of a level's winning path that
still win) measures how forgiving a level is. The designed levels (those whose source names a
design, from designs.FIRST_GENERATED on) are given their numbers again within their block of
the plan (designs.BLOCKS, which the curriculum fills with its ideas) so that robustness falls from
each level to the next inside the block; a tie keeps the designer's own difficulty order. Special levels keep their numbers. Only the sources
move (content/levels/lvN.json); levelgen then writes every template and script for the new
numbers.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import designs  # noqa: E402
import level_source  # noqa: E402
import levelgen  # noqa: E402


def designed(root):
    """[(number, level)] of the ordinary designed levels, each solved."""
    specials = set(levelgen.special_numbers(root).values())
    out = []
    for number in range(designs.FIRST_GENERATED, designs.LAST_LEVEL + 1):
        path = designs.source_path(root, number)
        if number in specials or not os.path.exists(path):
            continue
        level = level_source.read_level(path, os.path.relpath(path, root), need_solution=False)
        if level["design"] is None:
            continue
        if level["robustness"] is None:
            raise level_source.SourceError(
                f"{os.path.relpath(path, root)}: not solved yet; run tools/solver/solve.py first")
        out.append((number, level))
    return out


def new_order(levels):
    """The numbers the levels take, most forgiving first within each block of the plan (the
    curriculum gives each block its ideas, so a level keeps to its block): [(old, new)]."""
    def design_difficulty(level):
        return float(level["design"].rsplit("/", 1)[-1])
    blocks = {}
    for number, level in levels:
        blocks.setdefault(designs.block_start(number), []).append((number, level))
    moves = []
    for block in blocks.values():
        ranked = sorted(block, key=lambda nl: (-nl[1]["robustness"], design_difficulty(nl[1]),
                                               nl[0]))
        slots = sorted(n for n, _ in block)
        moves += [(old, new) for (old, _), new in zip(ranked, slots)]
    return moves


def renumber(root, moves):
    """Renames the sources through temporary names, so no source overwrites another."""
    for old, new in moves:
        if old != new:
            os.rename(designs.source_path(root, old),
                      designs.source_path(root, old) + ".moving")
    for old, new in moves:
        if old != new:
            os.rename(designs.source_path(root, old) + ".moving", designs.source_path(root, new))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dry-run", action="store_true")
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args(argv)
    try:
        levels = designed(args.root)
    except level_source.SourceError as e:
        print(e, file=sys.stderr)
        return 1
    moves = new_order(levels)
    moved = sum(1 for old, new in moves if old != new)
    if args.dry_run:
        for old, new in moves:
            print(f"lv{old} -> lv{new}")
        return 0
    renumber(args.root, moves)
    print(f"order: {moved} of {len(moves)} levels took a new number")
    return levelgen.main(["--root", args.root])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
