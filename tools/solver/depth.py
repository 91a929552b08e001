"""How much thought a level asks for: the fewest legs of a winning path, and the share of the
paths a player would plausibly try that win (tools/solver/solve.py --depth plays them).

A leg is a straight stretch of the finger's path between two turns, as a player would draw it
(a corner the planner takes in several small steps is one turn); holding still ([x, y, s]) is a
timed move and adds no leg. The candidate set is fixed in size and made the same way every
time for a level (its random parts are seeded by the level's number):

- the straight stroke from the hand to the target;
- one-turn detours through points of a grid over the room whose two legs a hand can pass,
  the shorter first, spread so that no two turn within VIA_SPREAD of each other;
- the planner's routes (tools/solver/planner.py), which go round walls in as many legs as
  they need;
- on a level with a timed hazard, the straight stroke and the first routes with the finger
  holding still once, for hold lengths taken from the hazards' periods;
- the rest, up to SIZE, the one-turn detours and routes again as a player would draw them:
  every turn moved a little.

Because the straight stroke and the one-turn detours are always in the set, a level that one
of them wins cannot be reported deeper than it is; and when none of the set's one-turn detours
wins, every one-turn detour through the points of a finer grid is played as well (close_search)
before the level is reported to need more. These and the level's recorded solution, played
beside the set, count for the fewest legs only, not for the share.
"""

import math
import random

import planner

SIZE = 80  # candidates a level's win share is measured on
ONE_TURN = 32  # one-turn detours among them, at most
TIMED = 12  # candidates with a hold, on levels with a timed hazard
VIA_GRID = 0.6  # world units between the grid points one-turn detours turn at
VIA_SPREAD = 1.0  # no two one-turn detours turn closer than this
FILL_JITTER = 0.3  # how far a filling candidate's turns move
TURN_DEGREES = 10  # a smaller change of heading is the same leg drawn unsteadily
SHORTEST_LEG = 0.7  # world units: a stretch shorter than the hand is wide is no leg of its own
END_CLEARANCE = 0.7  # near the hand and the target, a leg need not be clear (both are reached)


def drawn_as(points, shortest=SHORTEST_LEG):
    """The turning points a player's stroke needs: a point closer than shortest to the last
    one kept is left out (a corner the planner takes in several small steps is one turn); the
    last point, where the finger lifts, stands in for a kept point too close before it."""
    kept = [points[0]]
    for p in points[1:-1]:
        if math.dist(p, kept[-1]) >= shortest:
            kept.append(p)
    if len(kept) > 1 and math.dist(kept[-1], points[-1]) < shortest:
        kept.pop()
    return kept + [points[-1]]


def legs(path):
    """Straight stretches of a finger path as a player draws it: its turns plus one."""
    points = drawn_as([tuple(p[:2]) for p in path]) if path else []
    steps = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])
             if math.dist(a, b) > 0.05]
    turns = 0
    for (ax, ay), (bx, by) in zip(steps, steps[1:]):
        turn = math.degrees(abs(math.atan2(ax * by - ay * bx, ax * bx + ay * by)))
        if turn > TURN_DEGREES:
            turns += 1
    return turns + 1 if steps else 0


def timed(path):
    return any(len(p) > 2 and p[2] > 0 for p in path)


def figures(candidates, won, others=()):
    """The level's depth record from the candidates played ([bool] in the same order), and
    others, [(path, won)] of paths played beside the set (the recorded solution, the close
    search for one-turn detours) that count for the fewest legs but not for the share.

    legs is the fewest legs of a winning path that needs no hold; when only paths with a hold
    win, the fewest legs of those, with timed true."""
    winners = [c for c, w in zip(candidates, won) if w] + [p for p, w in others if w]
    untimed = [legs(c) for c in winners if not timed(c)]
    held = [legs(c) for c in winners if timed(c)]
    record = {"legs": min(untimed) if untimed else (min(held) if held else None),
              "timed": not untimed and bool(held),
              "winShare": round(sum(1 for w in won if w) / len(candidates), 3),
              "candidates": len(candidates)}
    return record


def _leg_clear(room, a, b, ends):
    n = max(2, int(math.dist(a, b) / (planner.CELL / 2)))
    for k in range(n + 1):
        p = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
        if min(math.dist(p, e) for e in ends) < END_CLEARANCE:
            continue
        i, j = room.cell(p)
        if not room.free[j * room.nx + i]:
            return False
    return True


def _length(path):
    return sum(math.dist(a[:2], b[:2]) for a, b in zip(path, path[1:]))


def one_turn_detours(level, start, main, grid=VIA_GRID, count=ONE_TURN, spread=VIA_SPREAD):
    """The one-turn detours a hand can follow, turning at the points of a grid: the shorter
    first, at most count of them, no two turning within spread of each other."""
    room = planner.Room(level, planner.MARGINS[-1])
    ends = (start, main)
    found = []
    x_steps = int(2 * planner.HALF_W / grid)
    y_steps = int((planner.TOP + planner.HALF_H) / grid)
    for i in range(x_steps + 1):
        for j in range(y_steps + 1):
            via = (round(-planner.HALF_W + i * grid, 2), round(-planner.HALF_H + j * grid, 2))
            ci, cj = room.cell(via)
            if not room.free[cj * room.nx + ci] or min(math.dist(via, e) for e in ends) < 0.5:
                continue
            if _leg_clear(room, start, via, ends) and _leg_clear(room, via, main, ends):
                found.append([start, via, main])
    ranked = sorted(found, key=_length)
    chosen = []
    for path in ranked:
        if count is not None and len(chosen) == count:
            break
        if spread == 0 or all(math.dist(path[1], c[1]) >= spread for c in chosen):
            chosen.append(path)
    return chosen


CLOSE_GRID = 0.3  # world units between the turning points of the close search


def close_search(level, candidates):
    """Every one-turn detour a hand can follow through the points of a fine grid that the set
    does not hold: played when the set finds no winner in two legs, so that a level reported
    to need three is not won by a turn the set's coarser grid missed."""
    main = tuple(next(t for t in level["targets"] if t["kind"] != "decoy")["at"])
    paths = one_turn_detours(level, tuple(level["hand"]), main, CLOSE_GRID, None, 0)
    return [p for p in paths if p not in candidates]


def _timed_hazards(level):
    return (any(h["kind"] in ("watcher", "laser", "flames", "thorn", "shuttle")
                for h in level.get("hazards", []))
            or bool(level.get("lamps")) or bool(level.get("smoke")))


def _spread(items, count):
    """count items taken evenly through the list (all of them when there are fewer)."""
    if len(items) <= count:
        return list(items)
    return [items[round(k * (len(items) - 1) / (count - 1))] for k in range(count)]


def _drawn(path, rng):
    """The path as a player might draw it: every turn moved up to FILL_JITTER; a straight
    stroke gets a turn halfway."""
    points = [tuple(p) for p in path]
    if len(points) == 2:
        a, b = points
        points = [a, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), b]
    out = [points[0]]
    for p in points[1:-1]:
        out.append((round(p[0] + rng.uniform(-FILL_JITTER, FILL_JITTER), 2),
                    round(p[1] + rng.uniform(-FILL_JITTER, FILL_JITTER), 2)) + tuple(p[2:]))
    return out + [points[-1]]


def candidate_set(level, seed, holds):
    """The SIZE finger paths the level's win share is measured on (see the module's text);
    holds are the hold lengths worth trying (solve.holds_for)."""
    main = next(t for t in level["targets"] if t["kind"] != "decoy")["at"]
    start = tuple(level["hand"])
    main = tuple(main)
    out = []

    def add(path):
        path = [tuple(p) for p in path]
        if len(out) < SIZE and path not in out:
            out.append(path)

    straight = [start, main]
    add(straight)
    detours = one_turn_detours(level, start, main)
    for path in detours:
        add(path)
    routes = planner.candidates(level, random.Random(seed))
    for path in routes:
        add(path)
    if _timed_hazards(level):
        variants = []
        for base in [straight] + routes[:2]:
            variants += planner.with_holds(base, holds)
        for path in _spread(variants, TIMED):
            add(path)
    rng = random.Random(seed + 2)
    pool = detours + routes or [straight]
    k = 0
    while len(out) < SIZE:
        add(_drawn(pool[k % len(pool)], rng))
        k += 1
    return out
