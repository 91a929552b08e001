"""Proposes finger paths for a level, for the game to try (tools/solver/solve.py).

The room is a grid of 0.1 units. The hand (radius 0.36) may stand where it keeps a margin from
every wall, trap and decoy; the shortest way through those cells, from the hand to the target,
is pulled straight between its turns. Shapes differ by their margin and by a detour through a
random free point, so that one of them goes round the side of a block that shields the arm, or
the side of a saw the pull-back would touch. The way home follows the arm, which a wall corner
bends: candidates whose taut way home passes a trap are tried last.
"""

import heapq
import math

import pieces_plan

HAND_RADIUS = 0.36
CELL = 0.1
HALF_W, HALF_H = 4.5, 8.0
TOP = 6.3  # the bar at the top of the screen covers the rest; the finger stays below it
MARGINS = (0.25, 0.45, 0.12)
DETOURS = 6


def _local(p, centre, angle):
    a = math.radians(-angle)
    dx, dy = p[0] - centre[0], p[1] - centre[1]
    return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)


def _box_distance(p, centre, size, angle):
    x, y = _local(p, centre, angle)
    dx = max(abs(x) - size[0] / 2, 0)
    dy = max(abs(y) - size[1] / 2, 0)
    return math.hypot(dx, dy)


def _segment_distance(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    length = ax * ax + ay * ay
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / length))
    return math.dist(p, (a[0] + ax * t, a[1] + ay * t))


def _capsule(a, b, radius):
    return lambda p: _segment_distance(p, a, b) - radius


def hazard_shapes(hazard):
    """Distance functions of every place a behaving hazard can be dangerous at some moment:
    the planner keeps off all of them, so its paths need no timing except where a hazard
    watches (the watching figure) rather than stands in the way."""
    kind, at = hazard["kind"], hazard["at"]
    if kind in ("beacon", "alarm", "dropper"):
        return [_capsule(at, at, 0.55 * hazard["size"])]
    if kind == "thorn":
        return [_capsule(at, at, 0.5 * max(hazard["grown"], hazard["start"]))]
    if kind == "slider":
        return [_capsule(a, b, 0.6) for a, b in zip(hazard["from"], hazard["to"])]
    if kind == "plate":
        return [_capsule(at, at, 0.6)] + [_capsule(s, s, 0.65) for s in hazard["spikes"]]
    if kind == "laser":
        a = math.radians(hazard["angle"])
        half = (hazard["length"] / 2 + 0.2) * math.cos(a), (hazard["length"] / 2 + 0.2) * math.sin(a)
        return [_capsule((at[0] - half[0], at[1] - half[1]), (at[0] + half[0], at[1] + half[1]),
                         0.2)]
    if kind == "flames":
        return [_capsule((v[0], v[1] - 0.1), (v[0], v[1] + 0.5), 0.35) for v in hazard["vents"]]
    if kind == "piranha":
        x = at[0]
        return [_capsule((x, hazard["water"]), (x, hazard["top"]), 0.4)]
    if kind == "shuttle":
        return [_capsule(at, hazard["to"], 0.45)]
    if kind == "watcher":
        return [_capsule(at, at, 0.9)]
    return []


BOMB_KEEP = 0.5  # the bomb's body, a little wider: a touch sets it and its chain off


def gadget_shapes(level):
    """Distance functions of the bombs and of the zones that set off a fist or a snow gun: kept
    off, none of them ever goes off. The lamps' and smoke's zones are timed, so the paths may
    cross them; holds wait them out."""
    out = [_capsule(b["at"], b["at"], BOMB_KEEP) for b in level.get("bombs", [])]
    for g in level.get("fists", []) + level.get("snowGuns", []):
        out.append(lambda p, c=g["at"], s=g["size"]: _box_distance(p, c, s, 0))
    return out


def _shapes(level):
    """(distance function, extra clearance) of everything the hand must keep off."""
    walls = [(lambda p, w=w: _box_distance(p, w["at"], w["size"], w["angle"]), 0.0)
             for w in level["walls"]]
    # Posts stop the hand and bend the arm as walls do.
    walls += [(lambda p, c=post["at"], s=post["size"]: _box_distance(p, c, (s, s), 0), 0.0)
              for post in level.get("posts", [])]
    traps = []
    for t in level["traps"]:
        if t["kind"] == "saw":
            r = 0.55 * t["size"]
            traps.append((lambda p, c=t["at"], r=r: math.dist(p, c) - r, 0.0))
        else:
            size = (1.28 * 0.9 * t["size"], 0.64 * 0.8 * t["size"])
            traps.append((lambda p, t=t, s=size: _box_distance(p, t["at"], s, t["angle"]), 0.0))
    for h in level.get("hazards", []):
        traps += [(d, 0.0) for d in hazard_shapes(h)]
    traps += [(d, 0.0) for d in gadget_shapes(level)]
    traps += [(d, 0.0) for d in pieces_plan.keep_off(level)]
    for t in level["targets"]:
        if t["kind"] == "decoy":
            traps.append((lambda p, c=t["at"]: math.dist(p, c) - 0.39, 0.0))
    return walls, traps


class Room:
    def __init__(self, level, margin):
        self.walls, self.traps = _shapes(level)
        self.nx = int(2 * HALF_W / CELL) + 1
        self.ny = int(2 * HALF_H / CELL) + 1
        self.free = bytearray(self.nx * self.ny)
        self.trap_cost = [0.0] * (self.nx * self.ny)
        keep = HAND_RADIUS + margin
        for j in range(self.ny):
            for i in range(self.nx):
                p = self.point(i, j)
                if (abs(p[0]) > HALF_W - keep or p[1] < -HALF_H + keep or p[1] > TOP):
                    continue
                if any(d(p) < keep for d, _ in self.walls):
                    continue
                near = min((d(p) for d, _ in self.traps), default=9.0)
                if near < keep:
                    continue
                self.free[j * self.nx + i] = 1
                self.trap_cost[j * self.nx + i] = max(0.0, 1.2 - near) * 2.0

    def point(self, i, j):
        return (-HALF_W + i * CELL, -HALF_H + j * CELL)

    def cell(self, p):
        return (min(self.nx - 1, max(0, round((p[0] + HALF_W) / CELL))),
                min(self.ny - 1, max(0, round((p[1] + HALF_H) / CELL))))

    def nearest_free(self, p):
        ci, cj = self.cell(p)
        for r in range(0, 30):
            best = None
            for j in range(cj - r, cj + r + 1):
                for i in range(ci - r, ci + r + 1):
                    if 0 <= i < self.nx and 0 <= j < self.ny and self.free[j * self.nx + i]:
                        d = (i - ci) ** 2 + (j - cj) ** 2
                        if best is None or d < best[0]:
                            best = (d, i, j)
            if best:
                return best[1], best[2]
        return None

    def route(self, a, b):
        """Grid cells from a to b through free cells, cheapest first (length and trap nearness)."""
        start, goal = self.nearest_free(a), self.nearest_free(b)
        if start is None or goal is None:
            return None
        nx = self.nx
        best = {start: 0.0}
        came = {}
        frontier = [(0.0, start)]
        steps = [(1, 0, 1.0), (-1, 0, 1.0), (0, 1, 1.0), (0, -1, 1.0),
                 (1, 1, 1.414), (1, -1, 1.414), (-1, 1, 1.414), (-1, -1, 1.414)]
        while frontier:
            _, here = heapq.heappop(frontier)
            if here == goal:
                break
            g = best[here]
            for di, dj, w in steps:
                n = (here[0] + di, here[1] + dj)
                if not (0 <= n[0] < nx and 0 <= n[1] < self.ny) or not self.free[n[1] * nx + n[0]]:
                    continue
                cost = g + w * (1 + self.trap_cost[n[1] * nx + n[0]])
                if cost < best.get(n, 1e18):
                    best[n] = cost
                    came[n] = here
                    h = math.hypot(n[0] - goal[0], n[1] - goal[1])
                    heapq.heappush(frontier, (cost + h, n))
        if goal not in best:
            return None
        cells = [goal]
        while cells[-1] != start:
            cells.append(came[cells[-1]])
        return [self.point(i, j) for i, j in reversed(cells)]

    def clear_line(self, a, b):
        n = max(2, int(math.dist(a, b) / (CELL / 2)))
        for k in range(n + 1):
            t = k / n
            i, j = self.cell((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            if not self.free[j * self.nx + i]:
                return False
        return True


def pulled(room, points):
    """The route with every turn it does not need dropped."""
    out = [points[0]]
    k = 0
    while k < len(points) - 1:
        far = len(points) - 1
        while far > k + 1 and not room.clear_line(points[k], points[far]):
            far -= 1
        out.append(points[far])
        k = far
    return out


def _taut_home(level, path):
    """Roughly the way the hand comes home: the arm as it lies when the finger lifts. The arm
    follows the hand from the shoulder's side; where its last straight piece would cut a wall
    it bends at the hand's point before (close to the corner it caught), and a bend it no
    longer needs comes loose again."""
    walls, _ = _shapes(level)

    def clear(a, b):
        n = max(2, int(math.dist(a, b) / 0.05))
        return all(min((d((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))
                        for d, _ in walls), default=9.0) > 0.02 for k in range(n + 1))
    dense = []
    for a, b in zip(path, path[1:]):
        n = max(1, int(math.dist(a, b) / 0.1))
        dense += [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(n)]
    dense.append(path[-1])
    def turn(a, b, c):
        return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
    # Each bend remembers which way the arm turned there; it comes loose once the arm has
    # swung back past the straight line, as a string round a post does.
    bends, sides = [dense[0]], [0.0]
    previous = dense[0]
    for p in dense[1:]:
        while len(bends) > 1 and turn(bends[-2], bends[-1], p) * sides[-1] < 0 \
                and clear(bends[-2], p):
            bends.pop()
            sides.pop()
        if not clear(bends[-1], p):
            sides.append(turn(bends[-1], previous, p))
            bends.append(previous)
        previous = p
    return bends + [dense[-1]]


def home_risk(level, path):
    """How close the taut way home comes to a trap (negative: through it)."""
    _, traps = _shapes(level)
    home = _taut_home(level, path)
    worst = 9.0
    for a, b in zip(home, home[1:]):
        n = max(2, int(math.dist(a, b) / 0.1))
        for k in range(n + 1):
            p = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
            worst = min([worst] + [d(p) - HAND_RADIUS for d, _ in traps])
    return worst


def _free_points(room, rng, count):
    points = []
    for _ in range(count * 20):
        if len(points) >= count:
            break
        p = (rng.uniform(-3.8, 3.8), rng.uniform(-5.0, 5.8))
        i, j = room.cell(p)
        if room.free[j * room.nx + i]:
            points.append(p)
    return points


def candidates(level, rng, detour_points=1, detours=DETOURS):
    """Finger paths to try, the likeliest first. Each starts on the hand and ends on the
    target, with a short last step so the hand settles over it. detour_points: how many random
    free points each detour passes through on its way (two let the arm wrap round two posts
    in turn, one side of each)."""
    main = next(t for t in level["targets"] if t["kind"] != "decoy")["at"]
    main = pieces_plan.aim(level) or main  # a gem on a rope is caught where it swings by
    start = tuple(level["hand"])
    found = []
    for margin in MARGINS:
        room = Room(level, margin)
        points = _free_points(room, rng, detours * detour_points)
        vias = [None] if detour_points == 1 else []
        vias += [tuple(points[k:k + detour_points])
                 for k in range(0, len(points) - detour_points + 1, detour_points)]
        for via in vias:
            legs = [start, main] if via is None else [start, *via, main]
            points = []
            for a, b in zip(legs, legs[1:]):
                leg = room.route(a, b)
                if leg is None:
                    points = None
                    break
                points += leg if not points else leg[1:]
            if not points:
                continue
            path = pulled(room, points)
            path = [start] + path[1:-1] + [tuple(main)]
            path = [(round(x, 2), round(y, 2)) for x, y in path]
            if path not in [p for _, p in found]:
                found.append((home_risk(level, path), path))
    # Safe ways home first; among them the shorter paths.
    found.sort(key=lambda rp: (rp[0] < 0.05, -min(rp[0], 0.4),
                               sum(math.dist(a, b) for a, b in zip(rp[1], rp[1][1:]))))
    return [p for _, p in found]


def with_holds(path, holds, pieces=3):
    """Timed variants of a path: the finger stops once, for each of the holds (seconds), at one
    of a few points along the way (its turns and the points that cut its longest leg into
    pieces), so that a hazard can pass or look away. Shortest holds first."""
    points = [tuple(p[:2]) for p in path]
    longest = max(range(len(points) - 1), key=lambda k: math.dist(points[k], points[k + 1]))
    a, b = points[longest], points[longest + 1]
    inner = [(round(a[0] + (b[0] - a[0]) * k / pieces, 2), round(a[1] + (b[1] - a[1]) * k / pieces, 2))
             for k in range(1, pieces)]
    dense = points[:longest + 1] + inner + points[longest + 1:]
    out = []
    for seconds in holds:
        for k in range(0, len(dense) - 1):
            variant = [list(p) for p in dense]
            variant[k] = variant[k] + [seconds]
            out.append([tuple(p) for p in variant])
    return out
