"""designs_ideas: design families built round one idea each, for the later levels.

Each family is a function (rng, d) -> layout, like those of designs.py: rng a random.Random,
d the difficulty from 0 (roomy) to 1 (tight). Where the families of designs.py put one thing
across the straight way, these make the player work something out:

- rooms: a few rooms joined by doors; the gem lies in the room farthest from the way in, so the
  hand winds through three doors or more and the arm bends at every one.
- rooms_decoy: the same, with a decoy in the nearer dead end and the true gem deeper in.
- backdoor: the gem in a box whose only opening faces away from the hand.
- winding: blocks and arm-cutting saws on alternate sides: the arm must be wound round the
  blocks in the right order, or its way home crosses a saw.
- watch_slalom: posts and saws under the arm watcher: the arm's straight stretches must keep off
  the saws the whole time, so it is wound round the posts in turn.
- lane_KIND: two shelves make the way a switchback, and a hazard or gadget of that kind sits in
  the lane between them, across the way from one opening to the other.
- two_kinds: the lane holds one kind of hazard and the room above it another.
- timed_door: the only door in the lower shelf is lit by lamps or burnt by fire for a while;
  the hand waits for it, then still has to wind past the upper shelf.
- bend_collect: a collector behind two blocks; its pickups lie along the bent way home, so only
  the way round the blocks sweeps them up.

designs.py draws each design again (from the same random stream) until the solver's planner
finds no path home of fewer legs than the level asks for, so a family's idea is checked, not
hoped for.
"""

import math

from design_parts import SAFE_TOP, SAFE_X, block, r2, saw, spikes, upright, wall

TOP_WALL = 6.1  # a ceiling here keeps the hand out of the strip under the bar


# --- rooms and doors ------------------------------------------------------------------------

def _spanning_tree(rng, cols, rows, start):
    """The doors of a maze of cols x rows rooms: a random depth-first walk from start."""
    doors, seen, stack = set(), {start}, [start]
    while stack:
        c, r = stack[-1]
        near = [(c + dc, r + dr) for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))
                if 0 <= c + dc < cols and 0 <= r + dr < rows and (c + dc, r + dr) not in seen]
        if not near:
            stack.pop()
            continue
        n = rng.choice(near)
        doors.add(frozenset(((c, r), n)))
        seen.add(n)
        stack.append(n)
    return doors


def _distances(doors, start):
    out, todo = {start: 0}, [start]
    while todo:
        here = todo.pop(0)
        for door in doors:
            if here in door:
                (other,) = door - {here}
                if other not in out:
                    out[other] = out[here] + 1
                    todo.append(other)
    return out


def _solid(lo, hi, gaps):
    """The pieces of [lo, hi] left between the gaps (each (a, b))."""
    pieces, at = [], lo
    for a, b in sorted(gaps):
        if a > at:
            pieces.append((at, a))
        at = max(at, b)
    if hi > at:
        pieces.append((at, hi))
    return [(a, b) for a, b in pieces if b - a > 0.05]


def _gap(rng, lo, hi, width):
    """A door of width somewhere along [lo, hi], clear of its ends."""
    a = rng.uniform(lo + 0.3, max(lo + 0.3, hi - 0.3 - width))
    return (a, a + width)


def maze(rng, d, cols, rows, floor):
    """Walls of a maze of rooms over the width of the view, from floor to the ceiling, with a
    door in from below. Returns (walls, rooms: {(c, r): (centre, size)}, distances from the
    room the hand enters, the doors, a point on one jamb of each inner door)."""
    thick = 0.4
    w = 9.0 / cols
    h = (TOP_WALL - floor) / rows
    door = 1.75 - 0.35 * d
    entry = (rng.randrange(cols), 0)
    doors = _spanning_tree(rng, cols, rows, entry)
    walls, jambs = [], []
    xs = [-4.5 + c * w for c in range(cols + 1)]
    ys = [floor + r * h for r in range(rows + 1)]
    for r in range(rows + 1):
        gaps = []
        for c in range(cols):
            if r == 0 and (c, 0) == entry:
                gaps.append(_gap(rng, xs[c], xs[c + 1], door))
            elif 0 < r < rows and frozenset(((c, r - 1), (c, r))) in doors:
                gaps.append(_gap(rng, xs[c], xs[c + 1], door))
        for a, b in _solid(-4.6, 4.6, gaps):
            walls.append(wall(a, b, ys[r], thick))
        jambs += [(rng.choice(gap), ys[r]) for gap in gaps if r > 0]
    for c in range(1, cols):
        gaps = [_gap(rng, ys[r], ys[r + 1], door) for r in range(rows)
                if frozenset(((c - 1, r), (c, r))) in doors]
        for a, b in _solid(floor - thick / 2, TOP_WALL + thick / 2, gaps):
            walls.append(upright(xs[c], a, b, thick))
        jambs += [(xs[c], rng.choice(gap)) for gap in gaps]
    rooms = {(c, r): ((xs[c] + w / 2, ys[r] + h / 2), (w - thick, h - thick))
             for c in range(cols) for r in range(rows)}
    return walls, rooms, _distances(doors, entry), doors, jambs


def _in_room(rng, room, spread=0.3):
    (cx, cy), (w, h) = room
    return [r2(cx + rng.uniform(-spread, spread) * w),
            r2(min(SAFE_TOP - 0.3, cy + rng.uniform(-spread, spread) * h))]


def _door_saws(rng, d, jambs):
    """Small saws on the jambs of some doors: the hand passes them with a little room to spare,
    not anywhere it likes."""
    traps = []
    for (x, y) in jambs:
        if rng.random() < 0.25 + 0.5 * d:
            traps.append(saw(x, y, 0.45))
    return traps


def _room_saws(rng, d, rooms, route, far):
    """Saws in the rooms the way passes, off the centre so the hand goes round them."""
    traps = []
    for cell in route[1:-1]:
        if rng.random() < 0.35 + 0.5 * d:
            (cx, cy), (w, h) = rooms[cell]
            traps.append(saw(cx + rng.choice((-1, 1)) * 0.28 * w,
                             cy + rng.choice((-1, 1)) * 0.28 * h, 0.45 + 0.15 * d))
    return traps


def _route(distances, doors, far):
    """The rooms from the way in to far."""
    path = [far]
    while distances[path[-1]] > 0:
        here = path[-1]
        for door in doors:
            if here in door:
                (other,) = door - {here}
                if distances.get(other) == distances[here] - 1:
                    path.append(other)
                    break
    return list(reversed(path))


def _maze_size(rng, d):
    cols = 3 if d > 0.3 or rng.random() < 0.5 else 2
    rows = 3 if d > 0.5 or rng.random() < 0.4 else 2
    return cols, rows


def _deep_room(rng, d, dist):
    """A room three doors or more from the way in (four or five in harder levels), or the
    farthest there is."""
    want = min(max(dist.values()), 3 + int(round(2 * d)))
    return min((c for c in dist if dist[c] >= want), key=lambda c: (dist[c], rng.random()))


def rooms(rng, d):
    """Rooms joined by doors; the gem lies in a room several doors from the way in."""
    cols, rows = _maze_size(rng, d)
    floor = rng.uniform(-3.0, -2.2)
    walls, cells, dist, doors, jambs = maze(rng, d, cols, rows, floor)
    far = _deep_room(rng, d, dist)
    route = _route(dist, doors, far)
    return {"targets": [{"at": _in_room(rng, cells[far])}], "walls": walls,
            "traps": _room_saws(rng, d, cells, route, far) + _door_saws(rng, d, jambs)}


def rooms_decoy(rng, d):
    """Rooms and doors with a decoy in a dead end nearer the way in than the true gem."""
    cols, rows = 3, (3 if d > 0.4 else 2)
    floor = rng.uniform(-3.0, -2.2)
    walls, cells, dist, doors, jambs = maze(rng, d, cols, rows, floor)
    far = _deep_room(rng, d, dist)
    route = _route(dist, doors, far)
    others = [c for c in cells if c not in route] or [c for c in route[1:-1]]
    lure = min(others, key=lambda c: (dist[c], rng.random())) if others else route[0]
    targets = [{"at": _in_room(rng, cells[far])}, {"at": _in_room(rng, cells[lure]),
                                                   "kind": "decoy"}]
    return {"targets": targets, "walls": walls,
            "traps": _room_saws(rng, d, cells, route, far) + _door_saws(rng, d, jambs)}


def backdoor(rng, d):
    """The gem in a box of walls open only on the side away from the hand, with a block and a
    saw on the way round."""
    side = rng.choice((-1, 1))
    cx = r2(side * rng.uniform(0.3, 1.6))
    cy = r2(rng.uniform(0.8, 3.0))
    half = 1.25 - 0.1 * d
    thick = 0.5
    opening = rng.choice(("top", "far"))
    walls = [wall(cx - half - thick / 2, cx + half + thick / 2, cy - half, thick)]
    near_x, far_x = cx - side * half, cx + side * half
    walls.append(upright(near_x, cy - half, cy + half + thick / 2, thick))
    if opening == "top":
        walls.append(upright(far_x, cy - half, cy + half + thick / 2, thick))
    else:
        walls.append(wall(cx - half - thick / 2, cx + half + thick / 2, cy + half, thick))
    traps = [saw(cx + side * (half + 1.3), cy - half - 0.9, 0.6 + 0.2 * d)]
    if d > 0.4:
        traps.append(saw(cx - side * (half + 1.2), cy + half + 0.8, 0.6))
    if d > 0.6:
        if opening == "top":
            traps.append(spikes(near_x + side * 0.45, cy + 0.2, angle=-side * 90))
        else:
            traps.append(spikes(cx, cy - half + 0.45, angle=0))
    walls.append(block(cx - side * rng.uniform(0.2, 1.2), cy - half - rng.uniform(2.0, 2.8),
                       rng.uniform(0.8, 1.3), 0.6, rng.choice((0, 0, 20, -20))))
    target = [r2(cx + rng.uniform(-0.3, 0.3)), r2(cy + rng.uniform(-0.3, 0.1))]
    return {"targets": [{"at": target, "kind": rng.choice(("gem", "active"))}], "walls": walls,
            "traps": traps}


# --- winding the arm --------------------------------------------------------------------------

def winding(rng, d):
    """Blocks and arm-cutting saws on alternate sides, climbing the room: the hand winds round
    each block's far side in turn, so the arm comes home held off every saw."""
    count = 2 if d < 0.55 else 3
    first = rng.choice((-1, 1))
    span = 8.0 / count
    walls, traps = [], []
    for i in range(count):
        side = first if i % 2 == 0 else -first
        y = -3.4 + span * (i + 0.5) + rng.uniform(-0.3, 0.3)
        traps.append(saw(-side * rng.uniform(0.1, 0.6), y, 0.8 + 0.2 * d, cuts=True))
        size = rng.uniform(0.8, 1.1)
        walls.append(block(side * rng.uniform(1.3, 1.9), y + rng.uniform(0.5, 0.9), size,
                           angle=rng.choice((0, 0, 45))))
    last = first if count % 2 == 1 else -first
    target = [r2(last * rng.uniform(-0.6, 1.6)), r2(rng.uniform(4.7, 5.5))]
    return {"targets": [{"at": target}], "walls": walls, "traps": traps}


def watch_slalom(rng, d):
    """Posts and saws under the arm watcher: every straight stretch of the arm must keep off the
    saws while the hand climbs, so the arm is wound round each post as the hand passes it."""
    count = 2 if d < 0.6 else 3
    first = rng.choice((-1, 1))
    span = 7.6 / count
    posts, traps = [], []
    for i in range(count):
        side = first if i % 2 == 0 else -first
        y = -3.0 + span * (i + 0.5) + rng.uniform(-0.3, 0.3)
        traps.append(saw(-side * rng.uniform(0.0, 0.5), y, 0.8 + 0.2 * d))
        posts.append({"at": [r2(side * rng.uniform(1.3, 1.8)), r2(y + rng.uniform(0.6, 1.0))],
                      "size": r2(0.6 - 0.1 * d)})
    last = first if count % 2 == 1 else -first
    target = [r2(last * rng.uniform(-0.4, 1.4)), r2(rng.uniform(4.6, 5.4))]
    return {"targets": [{"at": target}], "traps": traps, "posts": posts,
            "watcher": {"layers": ["trap", "armTrap"]}}


# --- a switchback with something in its lane -----------------------------------------------------

def _shelf(rng, d, y, open_side, thick, middle):
    """A shelf across the room at y with one opening: at the open_side edge, or (middle) a
    door part way along it. Returns (walls, the opening's centre x, its width)."""
    gap = 2.2 - 0.5 * d
    if middle:
        ox = open_side * rng.uniform(0.9, 2.0)
        walls = [wall(-4.6, ox - gap / 2, y, thick), wall(ox + gap / 2, 4.6, y, thick)]
    else:
        ox = open_side * (4.5 - gap / 2)
        walls = [wall(-4.6, 4.5 - gap, y, thick) if open_side > 0
                 else wall(-4.5 + gap, 4.6, y, thick)]
    return walls, ox, gap


def switchback(rng, d, lane=3.6, middle_doors=None):
    """Two shelves with openings on opposite sides. Returns the layout's walls and the
    geometry the overlays use: side (where the lower opening is), the lane's centre height,
    the shelves' heights and their openings."""
    side = rng.choice((-1, 1))
    lift = rng.uniform(-0.4, 0.3)
    thick = rng.choice((0.5, 0.6, 0.7))
    lo = -lane / 2 - thick / 2 + lift
    hi = lane / 2 + thick / 2 + lift
    if middle_doors is None:
        middle_doors = (rng.random() < 0.5, rng.random() < 0.5)
    low_walls, low_x, gap = _shelf(rng, d, lo, side, thick, middle_doors[0])
    high_walls, high_x, _ = _shelf(rng, d, hi, -side, thick, middle_doors[1])
    geometry = {"side": side, "y": lift, "lo": lo, "hi": hi, "low_x": low_x, "high_x": high_x,
                "gap": gap, "thick": thick}
    return low_walls + high_walls, geometry


def _top_target(rng, g):
    """A gem above the upper shelf, across from its opening, so the last leg turns too."""
    x = -math.copysign(1, g["high_x"]) * rng.uniform(0.6, 3.0)
    return [r2(x), r2(min(SAFE_TOP - 0.3, rng.uniform(g["hi"] + 1.3, g["hi"] + 2.8)))]


def _corners(g):
    """The inner corners of the two openings, the ones the arm bends round on its way through
    the lane: (lower, upper)."""
    side, half = g["side"], g["gap"] / 2
    toward = -side  # the upper opening lies this way from the lower one
    low = (g["low_x"] + toward * half, g["lo"] + g["thick"] / 2)
    high = (g["high_x"] - toward * half, g["hi"] - g["thick"] / 2)
    return low, high


def shield(rng, d, g):
    """A point on the arm's straight way through the lane, where a hazard goes, and a block
    beside it: the hand goes round the block's far side, so the arm bends round the block and
    comes home clear of the hazard. Returns (hazard point, the way's direction, the normal
    towards the block, the block)."""
    return shield_between(rng, d, *_corners(g))


def shield_between(rng, d, a, b):
    """As shield, on the arm's straight way from a to b."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    t = ((bx - ax) / length, (by - ay) / length)
    n = (-t[1], t[0]) if rng.random() < 0.5 else (t[1], -t[0])
    f = rng.uniform(0.4, 0.6)
    at = (r2(ax + (bx - ax) * f), r2(ay + (by - ay) * f))
    size = 0.7 - 0.1 * d
    centre = (at[0] + n[0] * 1.1, at[1] + n[1] * 1.1)
    centre = (max(-SAFE_X + 0.5, min(SAFE_X - 0.5, centre[0])), centre[1])
    return at, t, n, block(centre[0], centre[1], size, angle=rng.choice((0, 0, 45)))


def lane_item(kind, rng, d, at, t, n):
    """What a lane holds, of the given kind, centred on at, with the way through the lane
    along t and the shielding block towards n: {layout key: [entries]}."""
    hx, hy = at

    def along(k):
        return [r2(hx + t[0] * k), r2(hy + t[1] * k)]

    def across(k):
        return [r2(hx + n[0] * k), r2(hy + n[1] * k)]
    if kind == "beacon":
        return {"hazards": [{"kind": kind, "at": [hx, hy], "size": r2(0.9 + 0.3 * d),
                             "speed": 0.4}]}
    if kind in ("alarm", "dropper"):
        return {"hazards": [{"kind": kind, "at": [hx, hy], "size": r2(0.9 + 0.3 * d)}]}
    if kind == "slider":
        return {"hazards": [{"kind": kind, "at": [hx, hy], "reach": r2(1.0 + 0.2 * d),
                             "speed": 0.6, "from": [across(-1.2)], "to": [[hx, hy]]}]}
    if kind == "plate":
        return {"hazards": [{"kind": kind, "at": [hx, hy], "delayShow": 0.3, "delayOff": 0.6,
                             "spikes": [along(-0.8), along(0.8)]}]}
    if kind == "laser":
        angle = round(math.degrees(math.atan2(t[1], t[0])))
        return {"hazards": [{"kind": kind, "at": [hx, hy], "length": r2(1.6 + 0.6 * d),
                             "angle": angle, "speed": 1.0}]}
    if kind == "thorn":
        return {"hazards": [{"kind": kind, "at": [hx, hy], "speed": 1.5,
                             "grown": r2(1.0 + 0.3 * d), "start": 0}]}
    if kind == "flames":
        return {"hazards": [{"kind": kind, "at": [hx, hy], "speed": 1.0,
                             "vents": [along(-0.5), [hx, hy], along(0.5)]}]}
    if kind == "piranha":
        return {"hazards": [{"kind": kind, "at": [hx, r2(hy - 1.6)], "top": r2(hy + 0.8 + 0.3 * d),
                             "bottom": r2(hy - 1.6), "water": r2(hy - 0.7), "width": 1.6,
                             "moveSpeed": 3.0, "delay": 0.5}]}
    if kind == "shuttle":
        return {"hazards": [{"kind": kind, "at": along(-0.9), "to": along(0.9),
                             "speed": r2(2.0 + d), "pause": 0.5}]}
    if kind == "bombs":
        return {"bombs": [{"at": along(-0.5), "chain": [2], "blast": 1.0},
                          {"at": along(0.5), "chain": [1], "blast": 1.0}]}
    if kind == "fist":
        # The punch sweeps the whole trigger box, so a hand that enters it is hit.
        return {"fists": [{"at": [hx, hy], "size": [1.4, 1.0], "rest": across(-2.0),
                           "reach": across(0.9)}]}
    if kind == "snow":
        gun = across(-2.0)
        gun[0] = r2(max(-SAFE_X + 0.3, min(SAFE_X - 0.3, gun[0])))
        return {"snowGuns": [{"at": [hx, hy], "size": [1.4, 1.0], "gun": gun,
                              "snow": across(-0.8), "scale": 2.0}]}
    raise KeyError(kind)


LANE_KINDS = ("beacon", "slider", "alarm", "dropper", "plate", "laser", "thorn", "flames",
              "piranha", "shuttle", "bombs", "fist", "snow")
# Hazards small enough to stand in the room below the lower shelf as well.
LOW_KINDS = ("beacon", "alarm", "dropper", "thorn", "laser", "shuttle", "flames")


def _merge(layout, items):
    for key, entries in items.items():
        layout.setdefault(key, []).extend(entries)
    return layout


def lane(kind):
    def family(rng, d):
        walls, g = switchback(rng, d, lane=4.6)
        at, t, n, guard = shield(rng, d, g)
        layout = {"targets": [{"at": _top_target(rng, g)}], "walls": walls + [guard],
                  "traps": []}
        if d > 0.5:
            layout["traps"].append(saw(g["low_x"] * -0.6, g["lo"] - 1.4, 0.6))
        return _merge(layout, lane_item(kind, rng, d, at, t, n))
    family.__doc__ = (f"A switchback of two shelves with a {kind} on the arm's way through the "
                      "lane and a block beside it to bend the arm round.")
    return family


def two_kinds(rng, d):
    """A switchback with a hazard of one kind in the lane and one of another kind above the
    upper shelf, on the way to the gem, each with a block to bend the arm round."""
    walls, g = switchback(rng, d, lane=4.6)
    first = rng.choice(LOW_KINDS)
    # A dropper's weight falls from above its place: not above the upper shelf, under the bar.
    second = rng.choice([k for k in LOW_KINDS if k not in (first, "dropper")])
    at, t, n, guard = shield(rng, d, g)
    layout = {"targets": [{"at": _top_target(rng, g)}], "walls": walls + [guard], "traps": []}
    _merge(layout, lane_item(first, rng, d, at, t, n))
    # The second sits on the arm's way from the upper opening's corner to the gem.
    corner = _corners(g)[1]
    top = (corner[0], corner[1] + g["thick"])
    low_at, low_t, low_n, low_guard = shield_between(rng, d, top, layout["targets"][0]["at"])
    layout["walls"].append(low_guard)
    return _merge(layout, lane_item(second, rng, d, low_at, low_t, low_n))


def timed_door(rng, d):
    """The door in the lower shelf is lit by lamps, or burnt by a fire until smoke comes: the
    hand waits below it, goes through in the safe time, and winds round the upper shelf."""
    walls, g = switchback(rng, d, lane=3.6, middle_doors=(True, rng.random() < 0.5))
    layout = {"targets": [{"at": _top_target(rng, g)}], "walls": walls, "traps": []}
    ox, oy = r2(g["low_x"]), r2(g["lo"])
    if rng.random() < 0.5:
        lx = max(-SAFE_X + 1.3, min(SAFE_X - 1.3, ox))
        layout["lamps"] = [{"lamps": [[r2(lx - 1.0), r2(oy - 1.0)], [r2(lx + 1.0), r2(oy - 1.0)]],
                            "zone": [ox, oy], "size": [r2(g["gap"] + 0.4), 1.6],
                            "delay": r2(2.5 + 1.0 * d)}]
    else:
        layout["smoke"] = [{"at": [ox, r2(oy + 0.2)], "size": [3.0, 2.2], "zone": [ox, oy],
                            "zoneSize": [r2(g["gap"] + 0.4), 1.4], "start": r2(3.0 + 1.0 * d)}]
    if d > 0.4:
        at, t, n, guard = shield(rng, d, g)
        layout["walls"].append(guard)
        _merge(layout, lane_item(rng.choice(("beacon", "thorn", "alarm")), rng, d, at, t, n))
    return layout


# --- collecting on a bent way home ----------------------------------------------------------

def bend_collect(rng, d):
    """A collector behind two blocks on opposite sides. Its pickups are laid later along the
    way home the planner finds round the blocks (designs.py, lay_pickups)."""
    side = rng.choice((-1, 1))
    walls = [block(side * rng.uniform(-0.4, 0.6), rng.uniform(-2.6, -1.6),
                   rng.uniform(2.6, 3.4), 0.7),
             block(-side * rng.uniform(-0.4, 0.6), rng.uniform(1.2, 2.2),
                   rng.uniform(2.6, 3.4), 0.7)]
    traps = [saw(side * rng.uniform(2.8, 3.4), rng.uniform(-0.6, 0.4), 0.6 + 0.2 * d)]
    target = [r2(side * rng.uniform(-1.0, 1.0)), r2(rng.uniform(4.4, 5.4))]
    count = 3 + int(round(2 * d))
    return {"targets": [{"at": target, "kind": "collector", "quota": count if d > 0.5 else
                         count - 1}],
            "pickups": [[0, 0]] * count, "walls": walls, "traps": traps}


bend_collect.pickups_on_the_way_home = True


FAMILIES = {"rooms": rooms, "rooms_decoy": rooms_decoy, "backdoor": backdoor,
            "winding": winding, "watch_slalom": watch_slalom, "two_kinds": two_kinds,
            "timed_door": timed_door, "bend_collect": bend_collect,
            **{f"lane_{k}": lane(k) for k in LANE_KINDS}}
for _name in FAMILIES:
    FAMILIES[_name].scatter = _name in ("backdoor", "winding", "watch_slalom", "bend_collect")

TITLES = {"rooms": "Room to room", "rooms_decoy": "The deeper room", "backdoor": "The back door",
          "winding": "Wind it right", "watch_slalom": "Post by post",
          "two_kinds": "Two at once", "timed_door": "Wait at the door",
          "bend_collect": "The long way home",
          **{f"lane_{k}": f"The {k} lane" for k in LANE_KINDS}}


# --- later combinations ---------------------------------------------------------------------

ROOM_KINDS = ("slider", "beacon", "alarm", "dropper", "plate", "thorn", "shuttle", "laser")


def rooms_hazard(rng, d):
    """Four large rooms joined by doors, with a hazard in a room the way passes through."""
    floor = rng.uniform(-3.0, -2.4)
    walls, cells, dist, doors, jambs = maze(rng, d, 2, 2, floor)
    far = max(dist, key=lambda c: (dist[c], rng.random()))
    route = _route(dist, doors, far)
    layout = {"targets": [{"at": _in_room(rng, cells[far], 0.2)}], "walls": walls, "traps": []}
    middle = route[len(route) // 2] if len(route) > 2 else route[0]
    (cx, cy), _ = cells[middle]
    kind = rng.choice(ROOM_KINDS)
    at = (r2(cx + rng.uniform(-0.4, 0.4)), r2(cy + rng.uniform(-0.4, 0.4)))
    return _merge(layout, lane_item(kind, rng, d, at, (1.0, 0.0), (0.0, 1.0)))


def winding_decoy(rng, d):
    """Blocks and arm-cutting saws to wind round, and a decoy where the short way ends."""
    layout = winding(rng, d)
    gem = layout["targets"][0]["at"]
    layout["targets"].append({"at": [r2(-gem[0] * 0.6 + rng.choice((-1, 1)) * 1.2),
                                     r2(gem[1] - rng.uniform(0.6, 1.4))], "kind": "decoy"})
    return layout


def rooms_timed(rng, d):
    """Rooms and doors, the way in lit by lamps for a while: wait, then wind through."""
    layout = rooms(rng, min(d, 0.5))
    floor = min(w["at"][1] for w in layout["walls"])
    entry = [w for w in layout["walls"] if abs(w["at"][1] - floor) < 0.01]
    edges = sorted(e for w in entry for e in (w["at"][0] - w["size"][0] / 2,
                                              w["at"][0] + w["size"][0] / 2))
    # The door is the widest space between the floor's pieces (or at one end of it).
    spans = [(b - a, (a + b) / 2) for a, b in zip([-4.5] + edges[1::2], edges[::2] + [4.5])]
    _, door_x = max(spans)
    lx = max(-SAFE_X + 1.0, min(SAFE_X - 1.0, door_x))
    layout["lamps"] = [{"lamps": [[r2(lx - 1.0), r2(floor - 1.0)], [r2(lx + 1.0), r2(floor - 1.0)]],
                        "zone": [r2(door_x), r2(floor)], "size": [2.2, 1.4],
                        "delay": r2(2.5 + 1.0 * d)}]
    return layout


def watched_turn(rng, d):
    """A figure watches from the top corner; a shelf makes the way turn, and the hand must
    hold still somewhere out in the open while it looks."""
    side = rng.choice((-1, 1))
    gap = 2.2 - 0.4 * d
    y = rng.uniform(-1.8, -0.8)
    walls = [wall(-4.6, 4.5 - gap, y) if side > 0 else wall(-4.5 + gap, 4.6, y)]
    target = [r2(-side * rng.uniform(0.8, 2.4)), r2(y + rng.uniform(3.0, 4.0))]
    hazards = [{"kind": "watcher", "at": [r2(side * 2.8), 5.0], "speed": r2(3.0 + 1.0 * d)}]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "hazards": hazards}


FAMILIES.update({"rooms_hazard": rooms_hazard, "winding_decoy": winding_decoy,
                 "rooms_timed": rooms_timed, "watched_turn": watched_turn})
for _name in ("rooms_hazard", "rooms_timed", "watched_turn"):
    FAMILIES[_name].scatter = False
FAMILIES["winding_decoy"].scatter = True
TITLES.update({"rooms_hazard": "Something in the hall", "winding_decoy": "Wind past the fake",
               "rooms_timed": "The lit way in", "watched_turn": "Round the corner, unseen"})
