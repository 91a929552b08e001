#!/usr/bin/env python3
"""curriculum_check: holds the levels to the curriculum's bounds (the table below).

    python3 tools/solver/curriculum_check.py            fail on the first broken bound of each rule
    python3 tools/solver/curriculum_check.py --report   print every failure at once
    python3 tools/solver/curriculum_check.py --figures  the depth figures block by block

It reads each level's source (content/levels/lvN.json, or the special one that stands in for
the number in content/SpecialLevel.json) and its "depth" record, written by
tools/solver/solve.py --depth, and checks:

- depth: from level NO_STRAIGHT_FROM on, no level is won by a straight stroke without a hold;
  from TWO_LEGS_FROM on, at most TWO_LEGS_SHARE of a block's levels are won in two legs without
  a hold; from DEEP_FROM on, a block's median level needs DEEP_LEGS legs or a hold; the mean win
  share of a block rises over the block before by no more than WIN_SHARE_RISE; every level has
  its figures.
- layouts: no two levels, ordinary and special alike, are the same room up to mirroring and a
  sideways shift (layout_distance below SAME_LAYOUT).
- families: no design family holds more than FAMILY_SHARE of a block.

Every failure is one line naming the level numbers and why.
"""

import argparse
import json
import math
import os
import statistics
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import level_source  # noqa: E402

# The curriculum's bounds.
BLOCK = 30  # levels are judged in blocks of thirty: 1-30, 31-60, ...
NO_STRAIGHT_FROM = 30  # from this level on, a straight stroke wins no level
TWO_LEGS_FROM = 30  # from this level on ...
TWO_LEGS_SHARE = 0.10  # ... at most this share of a block is won by a path with one turn
DEEP_FROM = 100  # from this level on, a block's median level needs ...
DEEP_LEGS = 3  # ... at least this many legs, or a hold
# The mean win share of a block may rise over the block before by this much and no more: one
# candidate of the 80 on every level of the block. The figures are the same from one run to the
# next (the game and the candidate set are deterministic), so this is no allowance for noise: it
# lets two blocks of one difficulty sit level, and no block be easier than the one before it by
# as much as one more winning path on each of its levels.
WIN_SHARE_RISE = 0.0125
FAMILY_SHARE = 0.10  # no design family holds more than this share of a block
# Two layouts closer than this (layout_distance, world units) are one room. On today's levels
# the copies among the hand-made hazard levels (the second level of a kind, the first mirrored,
# 14/15, 20/21 ... 40/41) lie at 0.40 and below; two small rooms alike but for one thing of
# their own each lie at 0.5 and above, where most pairs of today's levels start.
SAME_LAYOUT = 0.45

LAST_LEVEL = 270
MISS = 1.5  # the cost of a thing with no counterpart in the other room, in world units


class Level:
    def __init__(self, number, rel, source):
        self.number = number
        self.rel = rel
        self.source = source

    @property
    def depth(self):
        return self.source.get("depth")

    @property
    def family(self):
        design = self.source.get("design")
        return design.split("/")[0] if design else None


def read_levels(root, last):
    """({number: Level} of the levels the game plays, [failure lines] of unreadable ones)."""
    table_path = os.path.join(root, "content", "SpecialLevel.json")
    specials = {}
    if os.path.exists(table_path):
        with open(table_path, encoding="utf-8") as f:
            for entry in json.load(f)["specialLevels"]:
                specials.setdefault(int(entry["referenceLevel"]), entry["name"])
    levels, failures = {}, []
    for number in range(1, last + 1):
        name = specials.get(number)
        rel = (os.path.join("content", "levels", "special", name + ".json") if name
               else os.path.join("content", "levels", f"lv{number}.json"))
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            failures.append(f"level {number}: no source ({rel})")
            continue
        try:
            source = level_source.read_level(path, rel, need_solution=False)
        except level_source.SourceError as e:
            failures.append(f"level {number}: {e}")
            continue
        levels[number] = Level(number, rel, source)
    return levels, failures


def blocks(last):
    return [(lo, min(lo + BLOCK - 1, last)) for lo in range(1, last + 1, BLOCK)]


def _simple(record):
    """(legs, timed) of a well-formed depth record, or None."""
    if not isinstance(record, dict):
        return None
    legs, timed, share = record.get("legs"), record.get("timed"), record.get("winShare")
    if not isinstance(legs, int) or legs < 1 or not isinstance(timed, bool):
        return None
    if not isinstance(share, (int, float)) or not 0 <= share <= 1:
        return None
    return legs, timed


def depth_failures(levels, last):
    out = []
    measured = {}
    for number, level in sorted(levels.items()):
        if _simple(level.depth) is None:
            out.append(f"level {number}: no depth figures in {level.rel} (run "
                       f"tools/solver/solve.py {number} --depth)")
        else:
            measured[number] = level.depth
    for number, d in sorted(measured.items()):
        if number >= NO_STRAIGHT_FROM and d["legs"] == 1 and not d["timed"]:
            out.append(f"level {number}: won by a straight stroke (from level {NO_STRAIGHT_FROM} "
                       "on, a level needs a turn or a hold)")
    shares = []
    for lo, hi in blocks(last):
        inside = {n: d for n, d in measured.items() if lo <= n <= hi}
        two = [n for n, d in inside.items() if n >= TWO_LEGS_FROM and d["legs"] == 2
               and not d["timed"]]
        if len(two) > TWO_LEGS_SHARE * BLOCK:
            out.append(f"levels {lo}-{hi}: {len(two)} are won with one turn "
                       f"(at most {int(TWO_LEGS_SHARE * BLOCK)} may be): "
                       + ", ".join(map(str, two)))
        late = {n: d for n, d in inside.items() if n >= DEEP_FROM}
        if late:
            effective = [DEEP_LEGS if d["timed"] else min(d["legs"], DEEP_LEGS)
                         for d in late.values()]
            median = statistics.median(effective)
            if median < DEEP_LEGS:
                shallow = [n for n, d in late.items() if not d["timed"] and d["legs"] < DEEP_LEGS]
                out.append(f"levels {max(lo, DEEP_FROM)}-{hi}: the median level needs {median:g} "
                           f"legs and no hold (at least {DEEP_LEGS} or a hold from level "
                           f"{DEEP_FROM} on); fewer than {DEEP_LEGS} legs: "
                           + ", ".join(map(str, shallow)))
        if inside:
            shares.append((lo, hi, statistics.mean(d["winShare"] for d in inside.values()),
                           inside))
    for (plo, phi, before, _), (lo, hi, mean, inside) in zip(shares, shares[1:]):
        if mean > before + WIN_SHARE_RISE:
            easiest = sorted(inside, key=lambda n: -inside[n]["winShare"])[:3]
            out.append(f"levels {lo}-{hi}: mean win share {mean:.3f} rises over levels "
                       f"{plo}-{phi}'s {before:.3f} (by at most {WIN_SHARE_RISE} may it); most "
                       "won: " + ", ".join(f"{n} ({inside[n]['winShare']:.2f})" for n in easiest))
    return out


def _box_extent(size, angle):
    """The width and height a turned box covers: the same for the box and its mirror image."""
    a = math.radians(angle)
    c, s = abs(math.cos(a)), abs(math.sin(a))
    return size[0] * c + size[1] * s, size[0] * s + size[1] * c


def layout(source):
    """The things a room is made of, each (what, x, y, width, height). What a thing is counts
    only as far as the room's shape goes: a wall or a post stops the hand, a saw or spikes end
    the level, a gem of any kind is reached for, and a hazard or gadget of any kind stands in
    the way; which hazard it is does not make another room."""
    things = []
    for w in source["walls"]:
        things.append(("wall", *w["at"], *_box_extent(w["size"], w["angle"])))
    for p in source.get("posts", []):
        things.append(("wall", *p["at"], p["size"], p["size"]))
    for t in source["traps"]:
        things.append(("trap", *t["at"], t["size"], t["size"]))
    for t in source["targets"]:
        things.append(("target", *t["at"], 0.0, 0.0))
    for p in source["pickups"]:
        things.append(("pickup", *p, 0.0, 0.0))
    for h in source.get("hazards", []):
        size = h.get("size", 1.0)
        size = size if isinstance(size, (int, float)) else 1.0
        things.append(("hazard", *h["at"], size, size))
    for key in ("bombs", "fists", "snowGuns", "lamps", "smoke"):
        for g in source.get(key, []):
            at = g.get("at") or g.get("zone") or (g.get("lamps") or [[0, 0]])[0]
            things.append(("hazard", at[0], at[1], 0.0, 0.0))
    return things


def _cost(a, b):
    return abs(a[1] - b[1]) + abs(a[2] - b[2]) + abs(a[3] - b[3]) + abs(a[4] - b[4])


def _one_way(a_things, b_things):
    total = 0.0
    for a in a_things:
        best = MISS
        for b in b_things:
            if b[0] == a[0]:
                best = min(best, _cost(a, b))
        total += best
    return total


def _moved(things, mirror, shift):
    return [(t[0], mirror * t[1] + shift, t[2], t[3], t[4]) for t in things]


def _still(things):
    """The things with only what mirroring and shifting leave alone: their height in the room
    and their size."""
    return [(t[0], 0.0, t[2], t[3], t[4]) for t in things]


def layout_distance(a, b):
    """How far apart two rooms are, best over mirroring (x to -x) and a sideways shift: the mean,
    over every thing of both, of how far it is from the nearest thing of its kind in the other
    (position and size, world units; MISS when the other has none of its kind)."""
    if not a and not b:
        return 0.0
    count = len(a) + len(b)
    best = MISS
    for mirror in (1, -1):
        shifts = {0.0} | {round(x[1] - mirror * y[1], 2) for x in a for y in b if x[0] == y[0]}
        for shift in shifts:
            moved = _moved(b, mirror, shift)
            best = min(best, (_one_way(a, moved) + _one_way(moved, a)) / count)
    return best


def lower_bound(a_still, b_still, count):
    """A bound layout_distance cannot go below, from what no mirroring or shift changes."""
    return (_one_way(a_still, b_still) + _one_way(b_still, a_still)) / count


def layout_failures(levels, limit=SAME_LAYOUT):
    out = []
    rooms = sorted((n, layout(level.source)) for n, level in levels.items())
    still = {n: _still(things) for n, things in rooms}
    for i, (n, a) in enumerate(rooms):
        for m, b in rooms[i + 1:]:
            count = len(a) + len(b)
            if count == 0 or lower_bound(still[n], still[m], count) >= limit:
                continue
            d = layout_distance(a, b)
            if d < limit:
                out.append(f"levels {n} and {m}: the same room up to mirroring and a sideways "
                           f"shift (layout distance {d:.2f}, below {limit})")
    return out


def family_failures(levels, last):
    out = []
    for lo, hi in blocks(last):
        counts = {}
        for n in range(lo, hi + 1):
            family = levels[n].family if n in levels else None
            if family:
                counts.setdefault(family, []).append(n)
        for family, numbers in sorted(counts.items()):
            if len(numbers) > FAMILY_SHARE * BLOCK:
                out.append(f"levels {lo}-{hi}: the design family \"{family}\" holds "
                           f"{len(numbers)} levels (at most {int(FAMILY_SHARE * BLOCK)}): "
                           + ", ".join(map(str, numbers)))
    return out


def check(root, last=LAST_LEVEL):
    """{rule: [failure lines]}."""
    levels, unreadable = read_levels(root, last)
    return {"levels": unreadable, "depth": depth_failures(levels, last),
            "layouts": layout_failures(levels), "families": family_failures(levels, last)}


def block_figures(levels, last, robustness=None):
    """One line per block: its levels' fewest legs (median, least), the share won by a straight
    stroke and by one turn (without a hold), the share that needs a hold, the mean win share and
    the mean robustness (of the levels that have it: robustness, {number: figure}, adds to or
    stands in for the sources' figures)."""
    lines = ["levels    median legs  least  straight  one turn  timed  win share  robustness"]
    for lo, hi in blocks(last):
        inside = [levels[n] for n in range(lo, hi + 1) if n in levels and _simple(levels[n].depth)]
        if not inside:
            continue
        d = [lv.depth for lv in inside]
        legs = [x["legs"] for x in d]
        straight = sum(1 for x in d if x["legs"] == 1 and not x["timed"]) / len(d)
        two = sum(1 for x in d if x["legs"] == 2 and not x["timed"]) / len(d)
        held = sum(1 for x in d if x["timed"]) / len(d)
        robust = [(robustness or {}).get(lv.number, lv.source.get("robustness")) for lv in inside]
        robust = [r for r in robust if r is not None]
        shown = f"{statistics.mean(robust):.2f} ({len(robust)})" if robust else "-"
        lines.append(f"{lo:>3}-{hi:<3}   {statistics.median(legs):>11g}  {min(legs):>5}  "
                     f"{straight:>8.2f}  {two:>8.2f}  {held:>5.2f}  "
                     f"{statistics.mean(x['winShare'] for x in d):>9.3f}  {shown:>10}")
    return lines


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report", action="store_true", help="print every failure")
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--figures", action="store_true",
                        help="print the depth figures block by block, and check nothing")
    parser.add_argument("--last", type=int, default=LAST_LEVEL, help="the last level number")
    args = parser.parse_args(argv)
    if args.figures:
        levels, unreadable = read_levels(args.root, args.last)
        print("\n".join(unreadable + block_figures(levels, args.last)))
        return 0
    failures = check(args.root, args.last)
    total = 0
    for rule, lines in failures.items():
        total += len(lines)
        shown = lines if args.report else lines[:1]
        for line in shown:
            print(line, file=sys.stderr)
        if len(lines) > len(shown):
            print(f"  ... and {len(lines) - len(shown)} more {rule} failures (--report lists "
                  "them all)", file=sys.stderr)
    if total:
        counts = ", ".join(f"{len(v)} {k}" for k, v in failures.items() if v)
        print(f"curriculum_check: {total} failures ({counts})", file=sys.stderr)
        return 1
    print("curriculum_check: every level keeps the curriculum's bounds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
