#!/usr/bin/env python3
"""fit_curriculum: draws again the designed levels that keep a block from the curriculum's bounds.

    python3 tools/levelgen/fit_curriculum.py              up to three rounds
    python3 tools/levelgen/fit_curriculum.py --rounds 1 --dry-run   name them only

Run it after tools/solver/solve.py --depth and before tools/solver/order.py (it reads the plan's
numbers). Each round reads every level's depth figures (tools/solver/curriculum_check.py holds
the bounds) and picks, block by block, the designed levels to draw again:

- from level 30 on, one won by a straight stroke;
- the one-turn levels past the three a block may have, the most won first;
- from level 100 on, the shallowest while the block's median needs fewer than three legs;
- when the block's mean win share rises over the block before by more than the check allows,
  its most won levels, until at a share of 0.3 each the mean would fit;
- the later of two levels that are one room.

Each is drawn with a later seed of its design (designs.write_design), solved and measured again
(tools/solver/solve.py, at most four games at a time). Hand-made levels are never drawn again:
what they break is printed for a designer to fix.
"""

import argparse
import os
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import curriculum_check as bounds  # noqa: E402
import designs  # noqa: E402

NEW_SHARE = 0.3  # the win share a level drawn again is counted at when a block is brought down
SEED_STEP = 5  # later seeds start this far past a design's own, clear of solve.py's redesigns


def _effective_legs(depth):
    return bounds.DEEP_LEGS if depth["timed"] else min(depth["legs"], bounds.DEEP_LEGS)


def to_redraw(levels, last=designs.LAST_LEVEL):
    """(numbers of designed levels to draw again, [lines about hand-made ones])."""
    def designed(n):
        return n >= designs.FIRST_GENERATED and levels[n].source.get("design")
    redo, notes, before = set(), [], None
    for lo, hi in bounds.blocks(last):
        inside = {n: levels[n].depth for n in range(lo, hi + 1)
                  if n in levels and bounds._simple(levels[n].depth)}
        if not inside:
            continue
        for n, d in inside.items():
            if n >= bounds.NO_STRAIGHT_FROM and d["legs"] == 1 and not d["timed"]:
                (redo.add(n) if designed(n) else notes.append(f"level {n}: a straight stroke"))
        two = sorted((n for n, d in inside.items() if n >= bounds.TWO_LEGS_FROM
                      and d["legs"] == 2 and not d["timed"]),
                     key=lambda n: (not designed(n), -inside[n]["winShare"]))
        surplus = len(two) - int(bounds.TWO_LEGS_SHARE * bounds.BLOCK)
        for n in two:
            if surplus <= 0:
                break
            if designed(n):
                redo.add(n)
                surplus -= 1
        if surplus > 0:
            notes.append(f"levels {lo}-{hi}: {surplus} hand-made one-turn levels too many")
        late = {n: d for n, d in inside.items() if n >= bounds.DEEP_FROM}
        shallow = sorted((n for n in late if _effective_legs(late[n]) < bounds.DEEP_LEGS
                          and designed(n)), key=lambda n: _effective_legs(late[n]))
        # A level drawn again is taken to come back deep enough.
        while shallow and statistics.median(
                bounds.DEEP_LEGS if n in redo else _effective_legs(late[n])
                for n in late) < bounds.DEEP_LEGS:
            redo.add(shallow.pop(0))
        mean = statistics.mean(d["winShare"] for d in inside.values())
        limit = None if before is None else before + bounds.WIN_SHARE_RISE
        if limit is not None and mean > limit:
            excess = (mean - limit) * len(inside)
            excess -= sum(inside[n]["winShare"] - NEW_SHARE for n in redo if n in inside)
            for n in sorted(inside, key=lambda n: -inside[n]["winShare"]):
                if excess <= 0:
                    break
                if designed(n) and n not in redo:
                    redo.add(n)
                    excess -= inside[n]["winShare"] - NEW_SHARE
            before = limit
        else:
            before = mean
    for line in bounds.layout_failures(levels):
        pair = [int(w) for w in line.replace(":", " ").split()[1:4:2]]
        later = max(pair)
        (redo.add(later) if designed(later) else notes.append(line))
    return sorted(redo), notes


def redraw(numbers, levels):
    """Draws each level again with a later seed, then solves and measures them."""
    specials = {number: name for name, number, _, _ in designs.SPECIALS}
    names = []
    for n in numbers:
        family, seed, _ = levels[n].source["design"].split("/")
        first = n * 10 + (5 if n in specials else 0)
        designs.redraw_design(ROOT, n, specials.get(n), int(seed) - first + SEED_STEP)
        names.append(f"special/{specials[n]}" if n in specials else str(n))
    solve = [sys.executable, "-B", os.path.join(ROOT, "tools", "solver", "solve.py")] + names
    subprocess.run(solve + ["--unsolved", "--redesign", "3", "--attempt-from", "40"], cwd=ROOT)
    subprocess.run(solve + ["--depth"], cwd=ROOT)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--dry-run", action="store_true")
    args = parser.parse_args(argv)
    for round_number in range(args.rounds):
        levels, unreadable = bounds.read_levels(ROOT, designs.LAST_LEVEL)
        for line in unreadable:
            print(line, file=sys.stderr)
        numbers, notes = to_redraw(levels)
        for line in notes:
            print(line, file=sys.stderr)
        print(f"round {round_number + 1}: {len(numbers)} to draw again: "
              + " ".join(map(str, numbers)), flush=True)
        if not numbers or args.dry_run:
            break
        redraw(numbers, levels)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
