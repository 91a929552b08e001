"""Level families built round the hanging, gliding and falling pieces (tools/levelgen/pieces.py):
a weight on a rope, a gem on a rope, a rope that wraps a post, gates and a saw cart that glide,
rocks that fall out of the level, and weights the arm watcher must not take for traps.

Each family is a function (rng, d) -> layout, as in designs.py, which merges FAMILIES and TITLES
into its own and mirrors the keys of KEYS by the points of POINTS. In every one the piece
decides: the straight way is walled off, and the way that wins is the one the piece leaves
open, or open at the right moment.
"""

import math

from design_parts import VIEW_EDGE
from design_parts import r2 as _r

KEYS = ("ropes", "gliders", "drops")
POINTS = ("anchor", "from", "to")
GRAVITY = 9.81
FINGER_SPEED = 3.0  # world units per second, as the scripts drag


def _row(y, gaps, thick=0.6):
    """A wall across the room at height y with gaps, each (centre x, width)."""
    walls, x = [], -VIEW_EDGE
    for cx, w in sorted(gaps):
        if cx - w / 2 - x > 0.05:
            walls.append({"at": [_r((x + cx - w / 2) / 2), _r(y)],
                          "size": [_r(cx - w / 2 - x), thick]})
        x = cx + w / 2
    walls.append({"at": [_r((x + VIEW_EDGE) / 2), _r(y)],
                  "size": [_r(VIEW_EDGE - x), thick]})
    return walls


def _gem_above(rng, low=3.8, high=5.2, spread=1.2):
    return [_r(rng.uniform(-spread, spread)), _r(rng.uniform(low, high))]


def swing_gap(rng, d):
    """A wall with two gaps; a spiked weight swings through the nearer one, so the hand goes
    through the other."""
    side = rng.choice((-1, 1))
    wy = rng.uniform(-0.6, 1.0)
    width = 1.7 - 0.3 * d
    # The swung gap is the one on the short way to the gem.
    swung, clear = side * rng.uniform(1.3, 1.9), -side * rng.uniform(2.4, 3.0)
    # Hung just above the gap on a short rope, the weight is in the gap for most of each swing.
    length = rng.uniform(1.0, 1.3)
    anchor = [_r(swung), _r(wy + rng.uniform(0.4, 0.6))]
    angle = math.radians(rng.uniform(55, 75)) * rng.choice((-1, 1))
    start = [_r(swung + length * math.sin(angle)), _r(anchor[1] - length * math.cos(angle))]
    gem = [_r(side * rng.uniform(0.6, 1.8)), _r(rng.uniform(max(3.6, anchor[1] + 1.4), 5.4))]
    return {"targets": [{"at": gem}],
            "walls": _row(wy, [(swung, width + 0.4), (clear, width)]), "traps": [],
            "ropes": [{"anchor": anchor, "at": start, "size": _r(1.0 + 0.2 * d)}]}


def swing_gem(rng, d):
    """The gem hangs between two saws in a corner; it swings out into the open, where the hand
    waits for it below a shelf that walls off the straight way."""
    side = rng.choice((-1, 1))
    length = rng.uniform(1.6, 2.2)
    ax = side * rng.uniform(0.3, 1.5)
    ay = rng.uniform(3.8, 4.8)
    gem = [_r(max(-3.6, min(3.6, ax + side * length))), _r(ay)]
    low = ay - math.dist((ax, ay), gem)
    shelf = rng.uniform(1.4, 2.0)
    traps = [{"kind": "saw", "at": [gem[0], _r(gem[1] - 1.0)], "size": 0.8},
             {"kind": "saw", "at": [gem[0], _r(min(5.8, gem[1] + 1.0))], "size": 0.8}]
    walls = [{"at": [_r(ax + side * rng.uniform(-0.4, 0.4)), _r(low - shelf)],
              "size": [_r(2.6 + 0.8 * d), 0.5]}]
    return {"targets": [{"at": gem}], "walls": walls, "traps": traps,
            "ropes": [{"anchor": [_r(ax), _r(ay)], "target": 1}]}


def wrap_post(rng, d):
    """A weight let go far out on one side of an anchor, a post below the anchor that its rope
    catches on, and a wall with a gap on each side: without the post the weight would swing
    through both gaps; round the post it never reaches the far one."""
    side = rng.choice((-1, 1))
    ax = rng.uniform(-0.4, 0.4)
    ay = rng.uniform(2.6, 3.4)
    length = rng.uniform(2.7, 3.1)
    post = [_r(ax + rng.uniform(-0.15, 0.15)), _r(ay - length * rng.uniform(0.66, 0.74))]
    wy = min(post[1] - 0.9, rng.uniform(-0.4, 0.3))
    width = 1.7 - 0.3 * d
    gaps = [(ax - 2.5, width), (ax + 2.5, width)]
    start = [_r(ax - side * length), _r(ay)]
    layout = {"targets": [{"at": _gem_above(rng, low=ay + 1.0, high=5.6)}],
              "walls": _row(wy, gaps), "traps": [],
              "posts": [{"at": post, "size": _r(0.45 - 0.1 * d)}],
              "ropes": [{"anchor": [_r(ax), _r(ay)], "at": start}]}
    return layout


def gate_shuts(rng, d):
    """A spiked gate slides into the only gap a few seconds in and stays: the hand must be
    through it and home again before it shuts."""
    side = rng.choice((-1, 1))
    gx = side * rng.uniform(1.4, 2.6)
    wy = rng.uniform(-0.8, 0.8)
    width = 1.8 - 0.2 * d
    gem = [_r(-side * rng.uniform(0.8, 2.4)), _r(rng.uniform(3.6, 5.2))]
    # The way there and back through the gap, at the finger's pace, the grab and the pull-back.
    trip = (math.dist((0, -5.4), (gx, wy)) + math.dist((gx, wy), gem)) / FINGER_SPEED
    delay = _r(trip * 1.15 + 1.9 - 0.6 * d)
    travel = 2.4
    return {"targets": [{"at": gem}], "walls": _row(wy, [(gx, width)]), "traps": [],
            "gliders": [{"kind": "gate", "from": [_r(gx - side * travel), _r(wy)],
                         "to": [_r(gx), _r(wy)], "size": [_r(width + 0.2), 0.5],
                         "duration": 1.0, "delay": delay, "loop": False}]}


def gate_opens(rng, d):
    """A spiked gate stands in the only gap and slides away after a while: the hand waits
    below it."""
    side = rng.choice((-1, 1))
    gx = side * rng.uniform(1.2, 2.6)
    wy = rng.uniform(-0.8, 1.2)
    width = 1.8 - 0.2 * d
    gem = [_r(-side * rng.uniform(0.6, 2.4)), _r(rng.uniform(3.8, 5.2))]
    delay = _r(rng.uniform(3.5, 5.0) + 1.0 * d)
    away = -side  # into the wall on the room's middle side, which keeps it on screen
    return {"targets": [{"at": gem}], "walls": _row(wy, [(gx, width)]), "traps": [],
            "gliders": [{"kind": "gate", "from": [_r(gx), _r(wy)],
                         "to": [_r(gx + away * 2.4), _r(wy)], "size": [_r(width + 0.2), 0.5],
                         "duration": _r(rng.uniform(0.8, 1.6)), "delay": delay,
                         "loop": False}]}


def saw_cart(rng, d):
    """Blocks with a saw on them glide across most of the room, over and over: the hand goes
    round the far end of their track and behind a block that walls off the straight way."""
    side = rng.choice((-1, 1))
    cy = rng.uniform(-1.0, 1.4)
    end = side * rng.uniform(1.4, 2.0)
    start = -side * 3.6
    # The gem is over the track's long side, so the short way crosses the track.
    block = [_r(-side * rng.uniform(0.2, 1.0)), _r(cy + rng.uniform(1.6, 2.4))]
    gem = [_r(block[0] + rng.uniform(-0.6, 0.6)), _r(min(5.6, block[1] + rng.uniform(1.4, 2.2)))]
    duration = _r(rng.uniform(1.6, 2.6) - 0.4 * d)
    delay = rng.uniform(0, 1)
    # Two carts half a glide apart: a hand that crosses the track at any moment meets one.
    carts = [{"kind": "platform", "from": [_r(start), _r(cy)], "to": [_r(end), _r(cy)],
              "size": [_r(rng.uniform(1.0, 1.4)), 0.3], "duration": duration,
              "delay": _r(delay + k * duration / 2), "saw": True} for k in range(2)]
    return {"targets": [{"at": gem}], "traps": [],
            "walls": [{"at": block, "size": [_r(2.2 + 0.6 * d), 0.5]}], "gliders": carts}


def _falling(ry, y, t):
    """The gravity scale that brings a rock let go at height ry down to height y in t seconds."""
    return _r(max(0.05, 2 * (ry - y) / (GRAVITY * t * t)))


def rockfall(rng, d):
    """A rock falls slowly through the only gap, reaching it about when a hand in a hurry
    would: the hand waits for it to go by. Fallen out of the level, the rock is removed."""
    side = rng.choice((-1, 1))
    gx = side * rng.uniform(1.5, 2.6)
    wy = rng.uniform(-0.8, 0.8)
    width = 1.7 - 0.2 * d
    gem = [_r(-side * rng.uniform(0.6, 2.4)), _r(rng.uniform(3.8, 5.2))]
    ry = rng.uniform(4.8, 5.8)
    arrive = 0.3 + math.dist((0, -5.4), (gx, wy)) / FINGER_SPEED
    return {"targets": [{"at": gem}], "walls": _row(wy, [(gx, width)]), "traps": [],
            "drops": [{"at": [_r(gx), _r(ry)], "size": _r(1.1 + 0.3 * d),
                       "gravity": _falling(ry, wy, arrive * rng.uniform(0.9, 1.15))}]}


def rock_rain(rng, d):
    """Two gaps, a rock falling through each at its own pace: the hand picks the gap and the
    moment."""
    side = rng.choice((-1, 1))
    wy = rng.uniform(-0.6, 0.8)
    width = 1.6 - 0.2 * d
    gaps = [side * rng.uniform(1.6, 2.6), -side * rng.uniform(1.6, 2.6)]
    gem = [_r(rng.uniform(-0.8, 0.8)), _r(rng.uniform(3.8, 5.2))]
    drops = []
    for k, gx in enumerate(gaps):
        ry = rng.uniform(4.6, 5.8)
        arrive = 0.3 + math.dist((0, -5.4), (gx, wy)) / FINGER_SPEED
        drops.append({"at": [_r(gx), _r(ry)], "size": _r(1.0 + 0.3 * d),
                      "gravity": _falling(ry, wy, arrive * (0.8 + 0.5 * k) * rng.uniform(0.9, 1.1))})
    return {"targets": [{"at": gem}], "walls": _row(wy, [(g, width) for g in gaps]), "traps": [],
            "drops": drops}


def watched_swing(rng, d):
    """The arm watcher is on and a weight swings low across the arm's way up: the weight sits
    on the layer the watcher's casts skip, so only the hand must keep off it, and a block walls
    off the straight way."""
    side = rng.choice((-1, 1))
    length = rng.uniform(1.3, 1.7)
    ay = rng.uniform(-4.1, -3.6) + length
    ax = side * rng.uniform(0.2, 0.9)
    block = [_r(rng.uniform(-1.0, 1.0)), _r(rng.uniform(1.0, 2.6))]
    gem = [_r(block[0] + rng.uniform(-0.5, 0.5)), _r(min(5.6, block[1] + rng.uniform(1.6, 2.6)))]
    traps = [{"kind": "saw", "at": [_r(-side * rng.uniform(2.0, 3.0)), _r(rng.uniform(-1.0, 0.6))],
              "size": 0.8}]
    return {"targets": [{"at": gem}], "traps": traps,
            "walls": [{"at": block, "size": [_r(2.4 + 0.6 * d), 0.5]}],
            "watcher": {"layers": ["trap", "armTrap"]},
            "ropes": [{"anchor": [_r(ax), _r(ay)], "at": [_r(ax - side * length), _r(ay)],
                       "ignoreCasts": True}]}


def watched_post(rng, d):
    """Under the arm watcher a saw stands on the straight way and a post beside it holds the
    arm round it, while a weight swings low across the arm's first stretch: marked for the
    watcher's casts to skip, it only threatens the hand."""
    side = rng.choice((-1, 1))
    length = rng.uniform(1.2, 1.5)
    ay = rng.uniform(-4.1, -3.7) + length
    ax = -side * rng.uniform(0.0, 0.6)
    sx, sy = rng.uniform(-0.4, 0.4), rng.uniform(0.6, 1.6)
    posts = [{"at": [_r(sx - side * 1.6), _r(sy + 1.0)], "size": _r(0.6 - 0.1 * d)}]
    gem = [_r(sx + rng.uniform(-0.6, 0.6)), _r(rng.uniform(4.0, 5.2))]
    return {"targets": [{"at": gem}], "traps": [{"kind": "saw", "at": [_r(sx), _r(sy)],
                                                 "size": _r(1.0 + 0.2 * d)}],
            "posts": posts, "watcher": {"layers": ["trap", "armTrap"]},
            "ropes": [{"anchor": [_r(ax), _r(ay)], "at": [_r(ax + side * length), _r(ay)],
                       "ignoreCasts": True}]}


FAMILIES = {"swing_gap": swing_gap, "swing_gem": swing_gem, "wrap_post": wrap_post,
            "gate_shuts": gate_shuts, "gate_opens": gate_opens, "saw_cart": saw_cart,
            "rockfall": rockfall, "rock_rain": rock_rain,
            "watched_swing": watched_swing, "watched_post": watched_post}
TITLES = {"swing_gap": "Round the swing", "swing_gem": "Catch it as it swings",
          "wrap_post": "The post holds the swing", "gate_shuts": "Before the gate shuts",
          "gate_opens": "Wait for the gate", "saw_cart": "Behind the cart",
          "rockfall": "Let the rock fall", "rock_rain": "Between the falling rocks",
          "watched_swing": "The swing the watcher ignores",
          "watched_post": "The watcher, the post and the swing"}
# Which piece each family is about, for the curriculum.
PIECE_OF = {"swing_gap": "rope", "swing_gem": "rope", "wrap_post": "rope",
            "gate_shuts": "glider", "gate_opens": "glider", "saw_cart": "glider",
            "rockfall": "outDestroyer", "rock_rain": "outDestroyer",
            "watched_swing": "ropeIgnoreLayer", "watched_post": "ropeIgnoreLayer"}

