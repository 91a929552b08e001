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
import tempfile

sys.dont_write_bytecode = True

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import designs_ideas  # noqa: E402
from design_parts import (HAND, SAFE_BOTTOM, SAFE_TOP, SAFE_X, SAW_ART_RADIUS,  # noqa: E402,F401
                          SHOULDER, VIEW_EDGE)
from design_parts import r2 as _r, saw as _saw, spikes as _spikes, wall as _wall  # noqa: E402

FIRST_GENERATED = 48
LAST_LEVEL = 270

# Special levels: name, the number it stands in for, theme, family. One in every block of 30.
SPECIALS = [
    ("dusk_gate", 50, "dusk", "backdoor"),
    ("forest_zigzag", 80, "forest", "winding"),
    ("ice_guard", 110, "ice", "winding"),
    ("lava_sweep", 140, "lava", "bend_collect"),
    ("candy_choice", 170, "candy", "lane_beacon"),
    ("night_pocket", 200, "night", "rooms"),
    ("ice_corridor", 230, "ice", "gate_opens"),
    ("lava_zigzag", 260, "lava", "rockfall"),
]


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


HAZARD_KINDS = ("beacon", "slider", "alarm", "dropper", "plate", "laser", "thorn", "flames",
                "piranha", "shuttle")
HAZARD_FAMILIES = {f"around_{k}": around_hazard(k) for k in HAZARD_KINDS}
HAZARD_FAMILIES["watched"] = watched


FAMILIES = {"gate": gate, "zigzag": zigzag, "cutguard": cutguard, "collector": collector,
            "decoy": decoy, "pocket": pocket, "corridor": corridor, **HAZARD_FAMILIES,
            **GADGET_FAMILIES, **designs_ideas.FAMILIES}
TITLES = {"gate": "Through the gap", "zigzag": "Up the shelves", "cutguard": "Shield the arm",
          "collector": "Sweep them up", "decoy": "Pick the true one", "pocket": "In the pocket",
          "corridor": "Narrow way", "watched": "While it looks away",
          **{f"around_{k}": f"Round the {k}" for k in HAZARD_KINDS},
          "bombs": "Between the bombs", "fist": "Out of its reach", "snow": "Not the short way",
          "lamps": "Wait for the dark", "smoke": "Wait for the smoke",
          "arm_watch": "Keep the whole arm clear", **designs_ideas.TITLES}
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


def _draw(family, rng, seed, d, theme):
    make = FAMILIES[family]
    level = {"title": TITLES[family], "design": f"{family}/{seed}/{d}"}
    if theme:
        level["theme"] = theme
    layout = make(rng, d)
    layout.setdefault("traps", [])
    if rng.random() < 0.5:
        layout = _mirrored(layout)
    # The shoulder moves sideways in some levels; the layout moves with it, within the view.
    shift = _r(rng.choice((0, 0, rng.uniform(-1.2, 1.2))))
    hand = [shift, HAND[1]]
    if getattr(make, "scatter", True):
        layout = _scatter(rng, d, layout, hand)
    layout = _on_screen(layout)
    level.update({"shoulder": [shift, SHOULDER[1]], "hand": hand})
    if family == "collector":
        # The pickups lie on the straight way home, from the hand to the collector.
        tx = layout["targets"][0]["at"][0]
        n = len(layout["pickups"])
        layout["pickups"] = [[_r(shift + (tx - shift) * (i + 1) / (n + 1)), p[1]]
                             for i, p in enumerate(layout["pickups"])]
    level.update(layout)
    return level


SAFE_HOME = -0.25  # how far into a trap the planner's rough way home may reach: its bends sit wider of the corners than the arm's


def planner_paths(level):
    """The planner's paths for a design whose way home keeps off every trap, fewest legs first,
    each with the level as the planner reads it: [(legs, path, checked level)]."""
    import level_source
    import planner
    fd, path = tempfile.mkstemp(suffix=".json")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(level, f)
    try:
        checked = level_source.read_level(path, "design.json", need_solution=False)
    finally:
        os.unlink(path)
    safe = [(len(p) - 1, p, checked) for p in planner.candidates(checked, random.Random(0))
            if planner.home_risk(checked, p) >= SAFE_HOME]
    return sorted(safe, key=lambda lp: lp[0])


def _on_view(level):
    """Whether levelgen will take the level's art as inside the view on every screen."""
    import level_source
    import levelgen
    import onscreen_check
    import template_builder
    fd, path = tempfile.mkstemp(suffix=".json")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(level, f)
    try:
        checked = level_source.read_level(path, "design.json", need_solution=False)
        onscreen_check.check("design.json", template_builder.build(checked), ROOT,
                             levelgen.scene_layout())
        return True
    except onscreen_check.OffScreen:
        return False
    finally:
        os.unlink(path)


def lay_pickups(level, path, checked):
    """Spreads a collector's pickups along the way home of path, the arm's bends included, so
    that the way round the walls is the way that sweeps them up."""
    import planner
    home = planner._taut_home(checked, path)
    pieces = list(zip(home, home[1:]))
    total = sum(math.dist(a, b) for a, b in pieces)
    n = len(level["pickups"])
    out = []
    for k in range(n):
        at = total * (0.18 + 0.64 * k / max(1, n - 1))
        for a, b in pieces:
            step = math.dist(a, b)
            if at <= step or (a, b) == pieces[-1]:
                t = min(1.0, at / step) if step else 0.0
                out.append([_r(a[0] + (b[0] - a[0]) * t), _r(a[1] + (b[1] - a[1]) * t)])
                break
            at -= step
    level["pickups"] = out


CHECK_DRAWS = 12  # designs drawn, at most, for one that needs the legs asked for


def source(family, seed, d, theme=None, least_legs=0):
    """A level of the family. With least_legs, the design is drawn again (from the same random
    stream, so the same seed gives the same level) until the planner finds no safe way of fewer
    legs; after CHECK_DRAWS the deepest draw is kept."""
    rng = random.Random(f"{family}/{seed}")
    best = None
    for _draw_number in range(CHECK_DRAWS if least_legs else 1):
        level = _draw(family, rng, seed, d, theme)
        if not least_legs:
            return level
        if not _on_view(level):
            continue
        found = planner_paths(level)
        if not found:
            continue
        legs, path, checked = found[0]
        if getattr(FAMILIES[family], "pickups_on_the_way_home", False):
            lay_pickups(level, path, checked)
        if legs >= least_legs:
            return level
        if best is None or legs > best[0]:
            best = (legs, level)
    return best[1] if best else level


# The designed levels block by block (blocks of thirty numbers, the special level of each
# block aside): each family with how many levels of the block it takes. No family takes more
# than three of a block; docs/levels.md's curriculum says which idea each family teaches.
BLOCKS = {
    48: [("timed_door", 2), ("watched_turn", 1), ("lane_dropper", 1), ("lane_beacon", 1),
         ("lane_alarm", 1), ("lane_bombs", 1), ("lane_shuttle", 1), ("winding", 2),
         ("watch_slalom", 1), ("lane_slider", 1)],
    61: [("timed_door", 3), ("winding", 2), ("bend_collect", 2), ("rooms", 1),
         ("rooms_decoy", 2), ("backdoor", 1), ("zigzag", 1), ("pocket", 2), ("lane_plate", 2),
         ("lane_laser", 2), ("lane_thorn", 2), ("lane_flames", 1), ("lane_piranha", 2),
         ("lane_shuttle", 1), ("watched_turn", 1), ("lane_dropper", 1), ("lane_alarm", 1),
         ("watch_slalom", 1), ("lane_beacon", 1)],
    91: [("watch_slalom", 3), ("timed_door", 3), ("bend_collect", 3), ("lane_bombs", 2),
         ("lane_fist", 2), ("lane_snow", 2), ("winding", 2), ("rooms", 3), ("rooms_decoy", 2),
         ("backdoor", 2), ("lane_beacon", 1), ("lane_slider", 1), ("lane_alarm", 1),
         ("lane_dropper", 1), ("watched_turn", 1)],
    121: [("two_kinds", 3), ("swing_gap", 2), ("gate_shuts", 2), ("winding", 3),
          ("watch_slalom", 2), ("timed_door", 3), ("bend_collect", 2), ("rooms", 1),
          ("rooms_decoy", 1), ("backdoor", 1), ("watched_turn", 1), ("lane_dropper", 1),
          ("lane_beacon", 1), ("lane_plate", 1), ("lane_laser", 1), ("lane_thorn", 1),
          ("lane_flames", 1), ("lane_piranha", 1), ("lane_shuttle", 1)],
    151: [("rooms_hazard", 3), ("swing_gem", 2), ("gate_opens", 3), ("rockfall", 2),
          ("two_kinds", 3), ("winding", 2), ("watch_slalom", 2), ("timed_door", 2),
          ("bend_collect", 2), ("rooms", 1), ("rooms_decoy", 3), ("backdoor", 1),
          ("lane_bombs", 1), ("lane_fist", 1), ("lane_snow", 1)],
    181: [("winding_decoy", 3), ("wrap_post", 2), ("saw_cart", 2), ("rock_rain", 2),
          ("watched_swing", 2), ("rooms_hazard", 2), ("two_kinds", 3), ("winding", 2),
          ("watch_slalom", 2), ("timed_door", 2), ("bend_collect", 2), ("rooms_decoy", 2),
          ("backdoor", 1), ("rooms", 1), ("lane_alarm", 1)],
    211: [("rooms_timed", 3), ("watched_post", 2), ("wrap_post", 1), ("gate_shuts", 2),
          ("rockfall", 2), ("watched_swing", 1), ("winding_decoy", 3), ("rooms_hazard", 1),
          ("two_kinds", 3), ("winding", 2), ("watch_slalom", 2), ("timed_door", 3),
          ("bend_collect", 2), ("lane_dropper", 2)],
    241: [("rooms_timed", 3), ("wrap_post", 1), ("saw_cart", 1), ("rock_rain", 1),
          ("watched_post", 1), ("swing_gem", 1), ("gate_opens", 1), ("winding_decoy", 3),
          ("rooms_hazard", 2), ("two_kinds", 3), ("winding", 2), ("watch_slalom", 2),
          ("timed_door", 3), ("bend_collect", 2), ("rooms_decoy", 1), ("lane_slider", 1),
          ("lane_beacon", 1)],
}
# Rooms made in the level editor that stand in a designed number's place: the plan still names
# a family for the number, but its source is the room and no tool draws it again.
EDITOR_ROOMS = {89: "Round the post", 166: "The cup and its twin", 209: "Switchback"}
# Every level from here on must need at least this many legs, as far as the planner sees.
LEAST_LEGS = 3


def block_start(number):
    return max(s for s in BLOCKS if s <= number)


def block_numbers(start):
    """The ordinary designed numbers of the block starting at start."""
    ends = sorted(BLOCKS) + [LAST_LEVEL + 1]
    end = ends[ends.index(start) + 1]
    return [n for n in range(start, end) if n not in special_numbers()]


def block_families(start):
    """The families of a block's numbers in the order they take them: spread so that the same
    family does not come twice in a row where it can be helped."""
    names = [f for f, count in BLOCKS[start] for _ in range(count)]
    numbers_ = block_numbers(start)
    if len(names) != len(numbers_):
        raise ValueError(f"block {start}: {len(names)} designs for {len(numbers_)} numbers")
    random.Random(start).shuffle(names)
    for k in range(1, len(names)):
        if names[k] == names[k - 1]:
            for j in range(k + 1, len(names)):
                if names[j] != names[k] and (j + 1 >= len(names) or names[j + 1] != names[k]):
                    names[k], names[j] = names[j], names[k]
                    break
    return dict(zip(numbers_, names))


def hazard_numbers():
    """The level numbers drawn from families with a hazard or gadget: {number: family}."""
    kinds = ("lane_", "two_kinds", "rooms_hazard", "timed_door", "rooms_timed",
             "watch_slalom", "watched_turn")
    out = {}
    for start in BLOCKS:
        for number, family in block_families(start).items():
            if family.startswith(kinds):
                out[number] = family
    return out


def plan(number, attempt=0):
    """The design of an ordinary level number: (family, seed, difficulty)."""
    family = block_families(block_start(number))[number]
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
        level = source(family, seed, d, theme, LEAST_LEGS)
    else:
        family, seed, d = plan(number, attempt)
        level = source(family, seed, d, least_legs=LEAST_LEGS)
    path = source_path(root, number, special)
    with open(path, "w", encoding="utf-8") as f:
        f.write(as_text(level))
    return path


def redraw_design(root, number=None, special=None, attempt=0):
    """Draws a designed level again with a later seed, keeping the family and difficulty its
    source has: order.py moves designs between the numbers of a block, so the plan's family for
    a number need not be the one that now stands there."""
    path = source_path(root, number, special)
    with open(path, encoding="utf-8") as f:
        design = json.load(f).get("design")
    if not design:
        raise ValueError(f"{os.path.relpath(path, root)}: not a design; drawn by hand")
    family, _, d = design.split("/")
    if special:
        _, seed, _, theme = special_plan(special, attempt)
    else:
        _, seed, _ = plan(number, attempt)
        theme = None
    level = source(family, seed, float(d), theme, LEAST_LEGS)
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
        if number in EDITOR_ROOMS:
            print(f"lv{number}: made in the level editor; left alone", file=sys.stderr)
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
