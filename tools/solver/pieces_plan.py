"""What the planner needs to know of the hanging, gliding and falling pieces
(tools/levelgen/pieces.py): where they can strike the hand, where a gem on a rope can be caught,
and how long to wait for them.

A weight's sweep comes from a small pendulum played here: let go at rest, it swings under
gravity and its rope catches on the posts (as pegs at their centres), so a post that shortens
the swing also shrinks the sweep. A glider that repeats keeps its whole track dangerous; one
that glides once, and a falling rock, are left to timing: the solver's holds wait for them.
"""

import math

GRAVITY = 9.81
SIM_SECONDS = 12.0
SIM_STEP = 1 / 240
SAMPLE = 0.15  # world units between the kept points of a sweep
BUCKET = 0.5
FAR = 9.0
WEIGHT_KEEP = 0.5 + 0.25  # the weight's spikes at size 1, and room for the game's own wrapping
SAW_RADIUS = 0.55 * 0.8
GATE_KEEP = 0.15


def swing(anchor, start, pegs, seconds=SIM_SECONDS):
    """Points along the path of a body on a rope from anchor, let go at rest at start; pegs are
    (centre, radius) the rope wraps round."""
    hooks = [tuple(anchor)]
    turns = [0.0]
    free = math.dist(anchor, start)  # rope left beyond the last hook
    p, v = tuple(start), (0.0, 0.0)
    points = [p]
    for _ in range(int(seconds / SIM_STEP)):
        v = (v[0], v[1] - GRAVITY * SIM_STEP)
        p = (p[0] + v[0] * SIM_STEP, p[1] + v[1] * SIM_STEP)
        h = hooks[-1]
        d = (p[0] - h[0], p[1] - h[1])
        dist = math.hypot(*d) or 1e-9
        n = (d[0] / dist, d[1] / dist)
        p = (h[0] + n[0] * free, h[1] + n[1] * free)
        radial = v[0] * n[0] + v[1] * n[1]
        v = (v[0] - radial * n[0], v[1] - radial * n[1])
        if len(hooks) > 1:
            a = hooks[-2]
            side = (h[0] - a[0]) * (p[1] - h[1]) - (h[1] - a[1]) * (p[0] - h[0])
            if side * turns[-1] < 0:
                free += math.dist(a, h)
                hooks.pop()
                turns.pop()
        for centre, radius in pegs:
            if centre == hooks[-1] or math.dist(centre, hooks[-1]) >= free:
                continue
            if _segment_distance(centre, hooks[-1], p) < radius:
                a = hooks[-1]
                turns.append((centre[0] - a[0]) * (p[1] - centre[1])
                             - (centre[1] - a[1]) * (p[0] - centre[0]))
                free -= math.dist(a, centre)
                hooks.append(centre)
                break
        if math.dist(p, points[-1]) >= SAMPLE:
            points.append(p)
    return points


def _segment_distance(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    length = ax * ax + ay * ay
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay)
                                            / length))
    return math.dist(p, (a[0] + ax * t, a[1] + ay * t))


def _near_points(points, radius):
    """The distance from a point to the nearest of points, less radius; far ones read FAR."""
    buckets = {}
    for q in points:
        buckets.setdefault((math.floor(q[0] / BUCKET), math.floor(q[1] / BUCKET)), []).append(q)
    reach = 4  # buckets each way: 2 units, past any margin the planner asks about

    def distance(p):
        bx, by = math.floor(p[0] / BUCKET), math.floor(p[1] / BUCKET)
        best = FAR
        for i in range(bx - reach, bx + reach + 1):
            for j in range(by - reach, by + reach + 1):
                for q in buckets.get((i, j), ()):
                    best = min(best, math.dist(p, q))
        return best - radius
    return distance


def _pegs(level):
    return [(tuple(post["at"]), post["size"] / 2) for post in level.get("posts", [])]


def sweeps(level):
    """(rope, points of its swing) of every rope."""
    return [(rope, swing(rope["anchor"], rope["at"], _pegs(level)))
            for rope in level.get("ropes", [])]


def keep_off(level):
    """Distance functions of every place a piece can strike the hand whatever the moment."""
    out = []
    for rope, points in sweeps(level):
        if not rope["target"]:
            out.append(_near_points(points, WEIGHT_KEEP * rope["size"]))
    for g in level.get("gliders", []):
        if not g["loop"]:
            continue
        half = max(g["size"]) / 2 if g["kind"] == "gate" else g["size"][0] / 2
        out.append(lambda p, a=g["from"], b=g["to"], r=half + GATE_KEEP:
                   _segment_distance(p, a, b) - r)
        if g["saw"]:
            lift = g["size"][1] / 2 + 0.25
            a = (g["from"][0], g["from"][1] + lift)
            b = (g["to"][0], g["to"][1] + lift)
            out.append(lambda p, a=a, b=b: _segment_distance(p, a, b) - SAW_RADIUS - GATE_KEEP)
    return out


def aim(level):
    """Where the hand should wait for a gem that hangs on a rope (the lowest point of its swing,
    which it passes twice a swing), or None when the level's gem stands still."""
    main = next(i for i, t in enumerate(level["targets"]) if t["kind"] != "decoy") + 1
    for rope, points in sweeps(level):
        if rope["target"] == main:
            low = min(points, key=lambda q: q[1])
            return (round(low[0], 2), round(low[1], 2))
    return None


def periods(level):
    """Seconds worth waiting for: a glider's delay and glide, a rock's fall through the view, a
    swing's period."""
    out = []
    for g in level.get("gliders", []):
        out.append(g["delay"] + g["duration"])
    for d in level.get("drops", []):
        out.append(math.sqrt(2 * (d["at"][1] + 8.0) / (GRAVITY * d["gravity"])))
    for rope in level.get("ropes", []):
        out.append(2 * math.pi * math.sqrt(math.dist(rope["anchor"], rope["at"]) / GRAVITY))
    return out
