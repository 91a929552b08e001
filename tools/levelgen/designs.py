#!/usr/bin/env python3
"""designs: the level families the later levels are drawn from, and the plan of which level
number gets which design.

    python3 tools/levelgen/designs.py 48-270          write the sources that do not exist yet
    python3 tools/levelgen/designs.py 60 --force      write level 60's source again

A design is a family (a function below) with a seed and a difficulty from 0 (roomy) to 1
(tight). It writes a short source, content/levels/lvN.json (or content/levels/special/NAME.json),
without a winning path: tools/solver/solve.py finds one in the game and adds it, with the
path's robustness. The source records its design ("design": "gate/61/0.42"), so a level can be
drawn again the same way; later attempts of a design that the solver could not win take the
next seed (--attempt).

Every family keeps what matters inside the 9:16 view and below the top bar, and inside the
narrower width a 9:19.5 screen keeps: |x| <= SAFE_X, y from SAFE_BOTTOM to SAFE_TOP.
"""

import argparse
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAFE_X = 3.9
SAFE_TOP = 5.9  # the bar takes the top 1.7 of the 8 above the centre, and a little margin
SAFE_BOTTOM = -7.2
SHOULDER = [0, -6.6]
HAND = [0, -5.4]
FIRST_GENERATED = 48
LAST_LEVEL = 270

# Special levels: name, the number it stands in for, theme, family. One in every block of 30.
SPECIALS = [
    ("dusk_gate", 50, "dusk", "gate"),
    ("forest_zigzag", 80, "forest", "zigzag"),
    ("ice_guard", 110, "ice", "cutguard"),
    ("lava_sweep", 140, "lava", "collector"),
    ("candy_choice", 170, "candy", "decoy"),
    ("night_pocket", 200, "night", "pocket"),
    ("ice_corridor", 230, "ice", "corridor"),
    ("lava_zigzag", 260, "lava", "zigzag"),
]


def _r(v):
    return round(v, 2)


VIEW_EDGE = 4.5  # the view's half width on every screen; the level's bounds stand beyond it
SAW_ART_RADIUS = 0.64  # the saw's drawing at size 1, larger than what it cuts with


def _wall(x0, x1, y, thick=0.6):
    """A horizontal wall from x0 to x1 (clipped to the view) at height y."""
    x0, x1 = max(x0, -VIEW_EDGE), min(x1, VIEW_EDGE)
    return {"at": [_r((x0 + x1) / 2), _r(y)], "size": [_r(x1 - x0), thick]}


def _saw(x, y, size=0.8, cuts=False):
    trap = {"kind": "saw", "at": [_r(x), _r(y)], "size": _r(size)}
    if cuts:
        trap["cutsArm"] = True
    return trap


def _spikes(x, y, angle=0, second_kind=True):
    trap = {"kind": "spikes", "at": [_r(x), _r(y)], "angle": angle}
    if second_kind:
        trap["tag"] = "Player2"
    return trap


def gate(rng, d):
    """One wall across the room with a gap; saws guard the gap's sides."""
    gap = 2.4 - 1.0 * d
    gx = rng.uniform(-2.2, 2.2)
    wy = rng.uniform(-1.5, 1.0)
    walls = [_wall(-4.6, gx - gap / 2, wy), _wall(gx + gap / 2, 4.6, wy)]
    traps = []
    side = rng.choice((-1, 1))
    traps.append(_saw(gx + side * (gap / 2 + 0.2), wy + 1.2, 0.7 + 0.3 * d))
    if d > 0.35:
        traps.append(_saw(gx - side * (gap / 2 + 0.1), wy - 1.3, 0.8))
    tx = _r(max(-SAFE_X + 0.4, min(SAFE_X - 0.4, -gx * 0.8 + rng.uniform(-0.6, 0.6))))
    return {"targets": [{"at": [tx, _r(rng.uniform(3.8, 5.2))]}], "walls": walls, "traps": traps}


def zigzag(rng, d):
    """Shelves from alternate sides: the hand winds up between them. A saw sits on a shelf, so
    that the hand passes over it, never one in the middle of the way, which would close it."""
    count = 2 + int(round(1.4 * d))
    gap = 2.1 - 0.6 * d
    ys = [-3.3 + i * (7.0 / count) for i in range(count)]
    first = rng.choice((-1, 1))
    walls, traps = [], []
    for i, y in enumerate(ys):
        side = first if i % 2 == 0 else -first  # the side the shelf leaves open
        if side > 0:
            walls.append(_wall(-4.6, 4.5 - gap, y))
        else:
            walls.append(_wall(-4.5 + gap, 4.6, y))
        if d > 0.3 and i + 1 < len(ys):
            size = 0.6
            traps.append(_saw(-side * rng.uniform(0.5, 2.0), y + 0.3 + 0.55 * size * 0.4, size))
    top_side = first if count % 2 == 0 else -first
    target = [_r(-top_side * rng.uniform(1.0, 2.6)), _r(min(SAFE_TOP - 0.4, ys[-1] + 1.6))]
    return {"targets": [{"at": target}], "walls": walls, "traps": traps}


def cutguard(rng, d):
    """A saw that cuts the arm stands on the straight way: the arm must come home round a
    block that shields it."""
    side = rng.choice((-1, 1))
    saw_y = rng.uniform(-1.5, 0.5)
    walls = [{"at": [_r(side * 2.0), _r(saw_y + 1.6)], "size": [1.0, 1.0]}]
    traps = [_saw(0, saw_y, 0.9 + 0.3 * d, cuts=True)]
    if d > 0.4:
        traps.append(_spikes(-side * 3.7, saw_y + 1.5, angle=-side * 90))
    if d > 0.7:
        traps.append(_saw(side * 3.5, saw_y - 2.0, 0.7))
    target = [_r(rng.uniform(-0.8, 0.8)), _r(rng.uniform(3.6, 5.0))]
    return {"targets": [{"at": target}], "walls": walls, "traps": traps}


def collector(rng, d):
    """A star that must sweep up small gems on its way home: they lie along the way back (the
    hand starts at x = 0 here; source() may move the whole level sideways)."""
    target = [_r(rng.uniform(-2.5, 2.5)), _r(rng.uniform(3.5, 5.2))]
    count = 2 + int(round(2 * d))
    pickups = []
    for i in range(count):
        t = (i + 1) / (count + 1)
        pickups.append([_r(HAND[0] + (target[0] - HAND[0]) * t),
                        _r(HAND[1] + 1.2 + (target[1] - HAND[1] - 1.2) * t)])
    quota = count if d > 0.5 else max(1, count - 1)
    traps = []
    offset = 1.6 - 0.5 * d
    mid = pickups[len(pickups) // 2]
    traps.append(_saw(mid[0] + offset, mid[1] + 0.3, 0.7))
    if d > 0.3:
        traps.append(_saw(mid[0] - offset, mid[1] - 0.6, 0.7))
    return {"targets": [{"at": target, "kind": "collector", "quota": quota}],
            "pickups": pickups, "traps": traps}


def decoy(rng, d):
    """Two gems, one of them a trap; a wall stands between the hand and the true one."""
    side = rng.choice((-1, 1))
    gem = [_r(side * rng.uniform(1.8, 3.0)), _r(rng.uniform(3.0, 5.0))]
    fake = [_r(-gem[0] * rng.uniform(0.6, 1.0)), _r(gem[1] + rng.uniform(-1.0, 1.0))]
    walls = [_wall(side * 0.2 - 1.6, side * 0.2 + 1.6, rng.uniform(-1.0, 1.0))]
    traps = []
    if d > 0.3:
        traps.append(_saw(gem[0] * 0.5, gem[1] - 1.6 + 0.6 * d, 0.7 + 0.2 * d))
    if d > 0.6:
        traps.append(_spikes(-side * 3.7, -2.5, angle=side * 90))
    return {"targets": [{"at": gem}, {"at": fake, "kind": "decoy"}], "walls": walls,
            "traps": traps}


def pocket(rng, d):
    """A gem in a bubble inside a pocket of walls open on one side."""
    cx = _r(rng.uniform(-1.8, 1.8))
    cy = _r(rng.uniform(2.4, 4.2))
    opening = rng.choice((-1, 1))
    half = 1.2 - 0.15 * d
    walls = [_wall(cx - half - 0.3, cx + half + 0.3, cy + half),
             _wall(cx - half - 0.3, cx + half + 0.3, cy - half),
             {"at": [_r(cx - opening * half), cy], "size": [0.6, _r(2 * half + 0.6)]}]
    traps = [_saw(cx + opening * (half + 1.2), cy - half - 1.0, 0.6 + 0.3 * d)]
    if d > 0.5:
        traps.append(_spikes(cx - opening * (half + 1.0), cy - half - 1.6))
    return {"targets": [{"at": [cx, cy], "kind": "active"}], "walls": walls, "traps": traps}


def corridor(rng, d):
    """A narrow way up between two walls, spikes on its sides."""
    cx = rng.uniform(-1.5, 1.5)
    width = 2.4 - 0.7 * d
    y0, y1 = -3.2, 2.6
    walls = [{"at": [_r(cx - width / 2 - 0.3), _r((y0 + y1) / 2)], "size": [0.6, _r(y1 - y0)]},
             {"at": [_r(cx + width / 2 + 0.3), _r((y0 + y1) / 2)], "size": [0.6, _r(y1 - y0)]}]
    traps = [_spikes(cx - width / 2 + 0.1, rng.uniform(-2.0, 1.5), angle=-90),
             _spikes(cx + width / 2 - 0.1, rng.uniform(-2.0, 1.5), angle=90, second_kind=False)]
    if d > 0.5:
        traps.append(_saw(cx + rng.choice((-1, 1)) * 1.3, 4.2, 0.8))
    target = [_r(cx + rng.uniform(-1.5, 1.5)), _r(rng.uniform(4.2, 5.2))]
    return {"targets": [{"at": target}], "walls": walls, "traps": traps}


def _hazard(kind, hx, hy, side, d):
    """One behaving hazard of the given kind centred on (hx, hy); side is where the way round
    it opens."""
    if kind == "beacon":
        return {"kind": kind, "at": [hx, hy], "size": _r(1.0 + 0.4 * d), "speed": 0.4}
    if kind == "slider":
        return {"kind": kind, "at": [hx, hy], "reach": _r(1.2 + 0.4 * d), "speed": 0.6,
                "from": [[_r(-side * 3.6), hy]], "to": [[hx, hy]]}
    if kind in ("alarm", "dropper"):
        return {"kind": kind, "at": [hx, hy], "size": _r(1.0 + 0.3 * d)}
    if kind == "plate":
        return {"kind": kind, "at": [hx, _r(hy - 2.3)], "delayShow": 0.3, "delayOff": 0.6,
                "spikes": [[hx, hy], [_r(hx - side * 1.2), hy]]}
    if kind == "laser":
        return {"kind": kind, "at": [hx, hy], "length": _r(3.0 + 0.8 * d), "speed": 1.0}
    if kind == "thorn":
        return {"kind": kind, "at": [hx, hy], "speed": 1.5, "grown": _r(1.3 + 0.5 * d),
                "start": 0}
    if kind == "flames":
        return {"kind": kind, "at": [hx, hy], "speed": 1.0,
                "vents": [[_r(hx + dx), hy] for dx in (-0.6, 0.0, 0.6)]}
    if kind == "piranha":
        return {"kind": kind, "at": [hx, _r(hy - 1.7)], "top": _r(hy + 1.8 + 0.4 * d),
                "bottom": _r(hy - 1.9), "water": _r(hy - 0.2), "width": 3.0,
                "moveSpeed": 3.0, "delay": 0.5}
    if kind == "shuttle":
        return {"kind": kind, "at": [_r(hx - side * 2.2), hy], "to": [_r(hx + side * 1.2), hy],
                "speed": _r(2.0 + d), "pause": 0.5}
    raise KeyError(kind)


def around_hazard(kind):
    """A behaving hazard across the straight way to the gem and a block beside it: the hand
    goes round the block's far side, which also holds the arm off the hazard on the way home."""
    def family(rng, d):
        side = rng.choice((-1, 1))
        hx = _r(rng.uniform(-0.6, 0.6))
        hy = _r(rng.uniform(-0.8, 0.4))
        block = _r(0.9 - 0.2 * d)
        walls = [{"at": [_r(hx + side * 2.0), _r(hy + 0.9)], "size": [block, block]}]
        target = [_r(hx + rng.uniform(-0.8, 0.8)), _r(rng.uniform(3.6, 5.0))]
        traps = []
        if d > 0.6:
            traps.append(_saw(-side * 3.3, hy + 2.6, 0.6))
        return {"targets": [{"at": target}], "walls": walls, "traps": traps,
                "hazards": [_hazard(kind, hx, hy, side, d)]}
    family.__doc__ = f"A {kind} on the way to the gem and a block to go round."
    return family


def watched(rng, d):
    """A figure watches the room from the top corner: the hand crosses while it looks away and
    holds still while it watches."""
    side = rng.choice((-1, 1))
    target = [_r(rng.uniform(-1.2, 1.2)), _r(rng.uniform(2.6, 3.8))]
    walls = []
    if d > 0.4:
        walls.append({"at": [_r(-side * rng.uniform(0.3, 1.2)), _r(rng.uniform(-1.5, 0.0))],
                      "size": [1.0, 0.6]})
    hazards = [{"kind": "watcher", "at": [_r(side * 2.6), 4.6], "speed": _r(3.0 + 1.0 * d)}]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "hazards": hazards}


def bombs(rng, d):
    """A wall across the room; two bombs, each the other's fuse, stand in its gap."""
    gx = _r(rng.uniform(-1.0, 1.0))
    wy = _r(rng.uniform(-0.5, 1.2))
    offset = 1.35 - 0.25 * d
    walls = [_wall(-4.6, gx - offset - 0.65, wy), _wall(gx + offset + 0.65, 4.6, wy)]
    chained = [{"at": [_r(gx - offset), wy], "chain": [2], "blast": 1.1},
               {"at": [_r(gx + offset), wy], "chain": [1], "blast": 1.1}]
    target = [_r(gx + rng.uniform(-1.0, 1.0)), _r(rng.uniform(3.6, 5.0))]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "bombs": chained}


def fist(rng, d):
    """A spring fist waits beside the straight way: a tall block stands in the row it punches,
    and the hand goes round the block's far side."""
    side = rng.choice((-1, 1))
    row = _r(rng.uniform(1.4, 2.8))
    target = [_r(side * rng.uniform(-0.9, 0.3)), _r(min(SAFE_TOP - 0.4, row + 2.0))]
    walls = [{"at": [_r(side * 1.6), row], "size": [0.6, _r(2.0 - 0.3 * d)]}]
    fists = [{"at": [_r(-side * 1.4), row], "size": [4.4, 1.4], "rest": [_r(-side * 3.3), row],
              "reach": [_r(side * 0.5), row]}]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "fists": fists}


def snow(rng, d):
    """A snow gun covers the short way to the gem: the hand goes round a block the other way."""
    side = rng.choice((-1, 1))
    lift = _r(rng.uniform(-0.4, 0.4))
    walls = [{"at": [_r(side * 0.9), _r(-0.3 + lift)], "size": [0.8, 0.8]}]
    guns = [{"at": [_r(-side * 1.1), _r(0.5 + lift)], "size": [_r(2.4 + 0.4 * d), 1.0],
             "gun": [_r(-side * 3.2), _r(2.6 + lift)], "snow": [_r(-side * 1.6), _r(2.6 + lift)],
             "scale": 3.4}]
    target = [_r(-side * rng.uniform(1.6, 2.6)), _r(min(SAFE_TOP - 0.5, 4.6 + lift))]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "snowGuns": guns}


def lamps(rng, d):
    """Lamps light the only gap on the way for a while; the hand waits for the dark."""
    gx = _r(rng.uniform(-0.8, 0.8))
    wy = _r(rng.uniform(1.6, 2.8))
    walls = [_wall(-4.6, gx - 1.2, wy), _wall(gx + 1.2, 4.6, wy)]
    group = [{"lamps": [[_r(gx - 1.6), _r(wy + 1.1)], [_r(gx + 1.6), _r(wy + 1.1)]],
              "zone": [gx, wy], "size": [2.6, 1.6], "delay": _r(3.0 + 1.0 * d)}]
    target = [_r(gx + rng.uniform(-0.6, 0.6)), _r(min(SAFE_TOP - 0.4, wy + 2.0))]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "lamps": group}


def smoke(rng, d):
    """Fire burns in the only gap on the way until smoke puts it out; the hand waits for it."""
    gx = _r(rng.uniform(-0.8, 0.8))
    wy = _r(rng.uniform(1.6, 2.8))
    walls = [_wall(-4.6, gx - 1.2, wy), _wall(gx + 1.2, 4.6, wy)]
    clouds = [{"at": [gx, _r(wy + 0.2)], "size": [3.4, 2.4], "zone": [gx, wy],
               "zoneSize": [2.6, 1.4], "start": _r(4.0 + 1.0 * d)}]
    target = [_r(gx + rng.uniform(-0.6, 0.6)), _r(min(SAFE_TOP - 0.4, wy + 2.0))]
    return {"targets": [{"at": target}], "walls": walls, "traps": [], "smoke": clouds}


def arm_watch(rng, d):
    """The whole arm must keep off the saw: a post beside it holds the arm round it."""
    side = rng.choice((-1, 1))
    hx = _r(rng.uniform(-0.4, 0.4))
    hy = _r(rng.uniform(-0.6, 0.4))
    posts = [{"at": [_r(hx - side * 1.6), _r(hy + 1.0)], "size": _r(0.6 - 0.1 * d)}]
    traps = [_saw(hx, hy, 1.0 + 0.2 * d)]
    target = [_r(hx + rng.uniform(-0.6, 0.6)), _r(rng.uniform(3.8, 4.8))]
    return {"targets": [{"at": target}], "traps": traps, "posts": posts,
            "watcher": {"layers": ["trap", "armTrap"]}}


GADGET_FAMILIES = {"bombs": bombs, "fist": fist, "snow": snow, "lamps": lamps, "smoke": smoke,
                   "arm_watch": arm_watch}
GADGET_REPEATS = 2


HAZARD_KINDS = ("beacon", "slider", "alarm", "dropper", "plate", "laser", "thorn", "flames",
                "piranha", "shuttle")
HAZARD_FAMILIES = {f"around_{k}": around_hazard(k) for k in HAZARD_KINDS}
HAZARD_FAMILIES["watched"] = watched
# Each hazard family is drawn this many times among the designed levels; with the two levels
# each kind has before 48, every kind is in at least five.
HAZARD_REPEATS = 3


FAMILIES = {"gate": gate, "zigzag": zigzag, "cutguard": cutguard, "collector": collector,
            "decoy": decoy, "pocket": pocket, "corridor": corridor, **HAZARD_FAMILIES,
            **GADGET_FAMILIES}
ROTATION = ("gate", "zigzag", "cutguard", "collector", "decoy", "pocket", "corridor")
TITLES = {"gate": "Through the gap", "zigzag": "Up the shelves", "cutguard": "Shield the arm",
          "collector": "Sweep them up", "decoy": "Pick the true one", "pocket": "In the pocket",
          "corridor": "Narrow way", "watched": "While it looks away",
          **{f"around_{k}": f"Round the {k}" for k in HAZARD_KINDS},
          "bombs": "Between the bombs", "fist": "Out of its reach", "snow": "Not the short way",
          "lamps": "Wait for the dark", "smoke": "Wait for the smoke",
          "arm_watch": "Keep the whole arm clear"}
# The families of the hanging, gliding and falling pieces, with their titles.
import designs_pieces  # noqa: E402
FAMILIES.update(designs_pieces.FAMILIES)
TITLES.update(designs_pieces.TITLES)


def difficulty(number):
    """From roomy at level 48 to tight at 270; within a group of five it also rises."""
    span = (number - FIRST_GENERATED) / (LAST_LEVEL - FIRST_GENERATED)
    step = ((number - 1) % 5) / 4
    return round(min(1.0, 0.1 + 0.7 * span + 0.2 * step), 2)


def _mirrored(layout):
    """The layout reflected left to right."""
    def flip(p):
        return [_r(-p[0]), p[1]]
    out = dict(layout)
    out["targets"] = [dict(t, at=flip(t["at"])) for t in layout["targets"]]
    out["walls"] = [dict(w, at=flip(w["at"]), **({"angle": -w["angle"]} if "angle" in w else {}))
                    for w in layout.get("walls", [])]
    out["traps"] = [dict(t, at=flip(t["at"]), **({"angle": -t["angle"]} if "angle" in t else {}))
                    for t in layout.get("traps", [])]
    if "pickups" in layout:
        out["pickups"] = [flip(p) for p in layout["pickups"]]
    if "hazards" in layout:
        out["hazards"] = []
    for h in layout.get("hazards", []):
        h = dict(h, at=flip(h["at"]))
        for key in ("from", "to", "vents", "spikes"):
            if key in h:
                h[key] = [flip(p) for p in h[key]] if isinstance(h[key][0], list) else flip(h[key])
        out["hazards"].append(h)
    for key in GADGET_KEYS:
        if key in layout:
            out[key] = [_flip_gadget(g, flip) for g in layout[key]]
    return out


GADGET_KEYS = ("bombs", "fists", "snowGuns", "lamps", "smoke", "posts") + designs_pieces.KEYS
GADGET_POINTS = ("at", "rest", "reach", "gun", "snow", "zone") + designs_pieces.POINTS


def _flip_gadget(gadget, flip):
    out = dict(gadget)
    for key in GADGET_POINTS:
        if key in out:
            out[key] = flip(out[key])
    if "lamps" in out:
        out["lamps"] = [flip(p) for p in out["lamps"]]
    if "more" in out:
        out["more"] = [dict(m, at=flip(m["at"])) for m in out["more"]]
    return out


def _gadget_points(layout):
    points = []
    for key in GADGET_KEYS:
        for g in layout.get(key, []):
            points += [g[k] for k in GADGET_POINTS if k in g] + g.get("lamps", [])
    return points


def _hazard_points(h):
    """Every point a hazard reaches: its centre and the ends of what moves or shows."""
    points = [h["at"]]
    for key in ("from", "to", "vents", "spikes"):
        value = h.get(key)
        if value:
            points += list(value) if isinstance(value[0], (list, tuple)) else [value]
    if h["kind"] == "piranha":
        points += [[h["at"][0], h["top"]], [h["at"][0], h["water"]]]
    return points


def _clear_of(p, points, gap):
    return all(math.dist(p, q) >= gap for q in points)


def _scatter(rng, d, layout, hand):
    """A few loose blocks and saws, more of them in harder levels, away from the hand, the
    targets and each other, so that no two levels of a family look alike."""
    keep = [hand, SHOULDER] + [t["at"] for t in layout["targets"]] + layout.get("pickups", [])
    keep += [w["at"] for w in layout.get("walls", [])] + [t["at"] for t in layout["traps"]]
    keep += [p for h in layout.get("hazards", []) for p in _hazard_points(h)]
    keep += _gadget_points(layout)
    for _ in range(rng.randint(0, 1) + int(round(2 * d))):
        for _try in range(20):
            p = [_r(rng.uniform(-SAFE_X + 0.4, SAFE_X - 0.4)), _r(rng.uniform(-4.2, 5.4))]
            if _clear_of(p, keep, 1.7):
                break
        else:
            continue
        keep.append(p)
        if rng.random() < 0.5:
            side = _r(rng.uniform(0.6, 1.1))
            layout.setdefault("walls", []).append(
                {"at": p, "size": [side, side], "angle": rng.choice((0, 0, 15, 30, 45))})
        else:
            layout["traps"].append(_saw(p[0], p[1], rng.uniform(0.5, 0.8)))
    return layout


def _on_screen(layout):
    """Everything the player must see pulled inside the part of the view every screen shows."""
    def clamp(p):
        return [_r(max(-SAFE_X, min(SAFE_X, p[0]))), _r(max(SAFE_BOTTOM, min(SAFE_TOP, p[1])))]
    layout["targets"] = [dict(t, at=clamp(t["at"])) for t in layout["targets"]]
    layout["traps"] = [dict(t, at=clamp(t["at"])) for t in layout["traps"]]
    for t in layout["traps"]:
        if t["kind"] == "saw":
            reach = VIEW_EDGE - SAW_ART_RADIUS * t["size"]
            t["at"][0] = _r(max(-reach, min(reach, t["at"][0])))
    if "pickups" in layout:
        layout["pickups"] = [clamp(p) for p in layout["pickups"]]
    return layout


def source(family, seed, d, theme=None):
    rng = random.Random(f"{family}/{seed}")
    level = {"title": TITLES[family], "design": f"{family}/{seed}/{d}"}
    if theme:
        level["theme"] = theme
    layout = FAMILIES[family](rng, d)
    layout.setdefault("traps", [])
    if rng.random() < 0.5:
        layout = _mirrored(layout)
    # The shoulder moves sideways in some levels; the layout moves with it, within the view.
    shift = _r(rng.choice((0, 0, rng.uniform(-1.2, 1.2))))
    hand = [shift, HAND[1]]
    layout = _on_screen(_scatter(rng, d, layout, hand))
    level.update({"shoulder": [shift, SHOULDER[1]], "hand": hand})
    if layout.get("pickups"):
        # The pickups lie on the straight way home, from the hand to the collector.
        tx = layout["targets"][0]["at"][0]
        n = len(layout["pickups"])
        layout["pickups"] = [[_r(shift + (tx - shift) * (i + 1) / (n + 1)), p[1]]
                             for i, p in enumerate(layout["pickups"])]
    level.update(layout)
    return level


def hazard_numbers():
    """The level numbers drawn from the hazard families, spread over the designed levels (the
    order step numbers them again by how forgiving they turn out): {number: family}."""
    specials = special_numbers()
    free = [n for n in range(FIRST_GENERATED + 3, LAST_LEVEL + 1, 6) if n not in specials]
    names = list(HAZARD_FAMILIES)
    wanted = len(names) * HAZARD_REPEATS
    chosen = {n: names[k % len(names)] for k, n in enumerate(free[:wanted])}
    # The gadgets take numbers of their own, so those of the hazards above stay as they are.
    free = [n for n in range(FIRST_GENERATED + 5, LAST_LEVEL + 1, 6) if n not in specials]
    names = list(GADGET_FAMILIES)
    wanted = len(names) * GADGET_REPEATS
    chosen.update({n: names[k % len(names)] for k, n in enumerate(free[:wanted])})
    return chosen


def plan(number, attempt=0):
    """The design of an ordinary level number: (family, seed, difficulty)."""
    family = hazard_numbers().get(number)
    if family is None:
        family = ROTATION[(number * 3 + attempt) % len(ROTATION)]
    return family, number * 10 + attempt, difficulty(number)


def special_plan(name, attempt=0):
    for n, number, theme, family in SPECIALS:
        if n == name:
            return family, number * 10 + 5 + attempt, difficulty(number), theme
    raise KeyError(name)


def special_numbers():
    return {number for _, number, _, _ in SPECIALS}


def as_text(level):
    """A source as the hand-made ones are written: one key per line, its value on that line."""
    lines = [f" {json.dumps(k)}: {json.dumps(v)}" for k, v in level.items()]
    return "{\n" + ",\n".join(lines) + "\n}\n"


def source_path(root, number=None, special=None):
    if special:
        return os.path.join(root, "content", "levels", "special", special + ".json")
    return os.path.join(root, "content", "levels", f"lv{number}.json")


def write_design(root, number=None, special=None, attempt=0):
    """Writes one design's source (no solution yet) and returns its path."""
    if special:
        family, seed, d, theme = special_plan(special, attempt)
        level = source(family, seed, d, theme)
    else:
        family, seed, d = plan(number, attempt)
        level = source(family, seed, d)
    path = source_path(root, number, special)
    with open(path, "w", encoding="utf-8") as f:
        f.write(as_text(level))
    return path


def write_special_table(root):
    """content/SpecialLevel.json: the hand-made specials stay first, then the designed ones."""
    path = os.path.join(root, "content", "SpecialLevel.json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)["specialLevels"]
    designed = {name for name, _, _, _ in SPECIALS}
    table = [e for e in table if e["name"] not in designed]
    table += [{"name": name, "referenceLevel": number} for name, number, _, _ in SPECIALS]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps({"specialLevels": table}) + "\n")


def numbers(text):
    lo, _, hi = text.partition("-")
    return range(int(lo), int(hi or lo) + 1)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", help="level numbers, 60 or 48-270")
    parser.add_argument("--force", action="store_true", help="write sources that exist too")
    parser.add_argument("--attempt", type=int, default=0, help="draw the design's next seed")
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args(argv)
    chosen = numbers(args.levels)
    specials = {number: name for name, number, _, _ in SPECIALS}
    for number in chosen:
        if number < FIRST_GENERATED:
            print(f"lv{number}: below {FIRST_GENERATED}, made by hand; left alone", file=sys.stderr)
            continue
        name = specials.get(number)
        path = source_path(args.root, number, name)
        if os.path.exists(path) and not args.force:
            continue
        write_design(args.root, number, name, args.attempt)
        print("wrote", os.path.relpath(path, args.root))
    if any(n in specials for n in chosen):
        write_special_table(args.root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
