"""Hanging, gliding and falling level pieces in a level's source: ropes with a weight or a gem
on them (RopeDJ), gliders (MoveObj), falling rocks that are cleared once out of the level
(OutDestroyer), and the marker that keeps a weight out of the arm's line casts
(RopeIgnoreLayerResetter). How they are read and built into the template.

Source keys (docs/levels.md lists them with the rest):
  ropes    [{"anchor": [x, y], "at": [x, y], "size": s, "ignoreCasts": b, "thickness": t}]: a
           spiked weight hung from anchor, let go at at, swinging under gravity; the rope wraps
           round walls and posts. Or [{"anchor": [x, y], "target": n}]: target n (1-based, a
           gem) hangs on the rope instead and swings from where it stands. ignoreCasts puts
           the weight on the layer line casts skip, so an arm watcher never takes it for a trap
           the arm crosses (the hand still loses on touching it)
  gliders  [{"kind": "gate" or "platform", "from": [x, y], "to": [x, y], "size": [w, h],
             "duration": s, "delay": s, "loop": b, "saw": b}]: a spiked bar (gate) or a block
           (platform, with a saw on top when saw is set) that glides from from to to in
           duration seconds, delay seconds after the start; with loop it jumps back and glides
           again for ever, without it it stays at to
  drops    [{"at": [x, y], "size": s, "gravity": g}]: a spiked rock falling from at at once,
           g times as fast as gravity would pull it (1 by default), through walls, until it is
           gone below the level
"""

import layers
from scene_objects import box_wall, obj, sprite

KEYS = ("ropes", "gliders", "drops")
PIECES = "Pieces"
GLIDER_KINDS = ("gate", "platform")
WEIGHT_ART = 128  # px of the weight art, 1.28 units across at scale 1
WEIGHT_RADIUS = 0.5  # world units the spikes reach at size 1
ROCK_RADIUS = 0.45
SAW_RADIUS = 0.55  # a saw's cutting circle, as the traps' saws have it
ROPE_COLOR = "#6b4a2b"
ROPE_WIDTH = 0.06
ROPE_TOLERANCE = 0.3  # world units kept clear at the ends of the rope's tests
SPIKES_ART = (1.28, 0.64)  # the spike bar art's size in world units at scale 1


def _positive(r, entry, key, name, default):
    value = r.number(entry.get(name, default), f"{key}.{name}")
    if value <= 0:
        r.fail(f"{key}.{name}", "expected a positive number")
    return value


def _flag(r, entry, key, name):
    return r.choice(entry.get(name, False), f"{key}.{name}", (True, False))


def _read_rope(r, e, key, level):
    if "target" in e:
        r.only(e, key, ("anchor", "target", "thickness"))
        n = e["target"]
        targets = level["targets"]
        if not isinstance(n, int) or isinstance(n, bool) or not 1 <= n <= len(targets):
            r.fail(f"{key}.target", f"expected the number of a target, 1 to {len(targets)}")
        if targets[n - 1]["kind"] != "gem":
            r.fail(f"{key}.target", "only a plain gem can hang on a rope")
        rope = {"anchor": r.point(e.get("anchor"), f"{key}.anchor"), "target": n,
                "at": targets[n - 1]["at"]}
    else:
        r.only(e, key, ("anchor", "at", "size", "ignoreCasts", "thickness"))
        rope = {"anchor": r.point(e.get("anchor"), f"{key}.anchor"), "target": None,
                "at": r.point(e.get("at"), f"{key}.at"),
                "size": _positive(r, e, key, "size", 1.0),
                "ignoreCasts": _flag(r, e, key, "ignoreCasts")}
    rope["thickness"] = r.number(e.get("thickness", 0), f"{key}.thickness")
    if rope["anchor"] == rope["at"]:
        r.fail(f"{key}.anchor", "the anchor and what hangs from it cannot be at one point")
    return rope


def read(r, data, level):
    """Adds the keys above to level, checked; r is level_source's reader. Runs after the
    targets are read, since a rope may name one."""
    level["ropes"] = [_read_rope(r, e, f"ropes[{i}]", level)
                      for i, e in enumerate(r.entries("ropes"))]
    hung = [rope["target"] for rope in level["ropes"] if rope["target"]]
    if len(hung) != len(set(hung)):
        r.fail("ropes", "a target can hang on one rope only")

    level["gliders"] = []
    for i, e in enumerate(r.entries("gliders")):
        key = f"gliders[{i}]"
        r.only(e, key, ("kind", "from", "to", "size", "duration", "delay", "loop", "saw"))
        kind = r.choice(e.get("kind"), f"{key}.kind", GLIDER_KINDS)
        size = r.point(e.get("size"), f"{key}.size")
        if size[0] <= 0 or size[1] <= 0:
            r.fail(f"{key}.size", "expected a positive width and height")
        if "saw" in e and kind != "platform":
            r.fail(f"{key}.saw", "only a platform carries a saw")
        delay = r.number(e.get("delay", 0), f"{key}.delay")
        if delay < 0:
            r.fail(f"{key}.delay", "expected seconds, 0 or more")
        level["gliders"].append({
            "kind": kind, "from": r.point(e.get("from"), f"{key}.from"),
            "to": r.point(e.get("to"), f"{key}.to"), "size": size,
            "duration": _positive(r, e, key, "duration", 2.0), "delay": delay,
            "loop": r.choice(e.get("loop", True), f"{key}.loop", (True, False)),
            "saw": _flag(r, e, key, "saw")})

    level["drops"] = []
    for i, e in enumerate(r.entries("drops")):
        key = f"drops[{i}]"
        r.only(e, key, ("at", "size", "gravity"))
        level["drops"].append({"at": r.point(e.get("at"), f"{key}.at"),
                               "size": _positive(r, e, key, "size", 1.0),
                               "gravity": _positive(r, e, key, "gravity", 1.0)})


def _weight(name, at, size, ignore_casts):
    scale = size * WEIGHT_RADIUS * 2 / (WEIGHT_ART / 100)
    components = [sprite("weight", layers.ORDER_TRAP),
                  {"type": "CircleCollider", "isTrigger": True,
                   "radius": WEIGHT_RADIUS * size / scale},
                  {"type": "RigidBody", "bodyType": "Dynamic", "mass": 1}]
    if ignore_casts:
        components.append({"type": "RopeIgnoreLayerResetter"})
    return obj(name, position=at, scale=[scale, scale], tag="Player", layer=layers.TRAP,
               components=components)


def _rope(i, rope, body_path):
    # The rope makes its hooks as children of its own object and clears any it finds there,
    # so the pin that shows the anchor is an object beside it.
    return [obj(f"Pin{i + 1}", position=rope["anchor"], scale=[0.25, 0.25],
                components=[sprite("post", layers.ORDER_TRAP + 1)]),
            obj(f"Rope{i + 1}", position=rope["anchor"], components=[
                {"type": "LineRenderer", "positions": [], "startWidth": ROPE_WIDTH,
                 "endWidth": ROPE_WIDTH, "startColor": ROPE_COLOR, "endColor": ROPE_COLOR,
                 "useWorldSpace": True, "sortingOrder": layers.ORDER_TRAP},
                {"type": "RopeDJ", "connectedObject": body_path,
                 "collisionMask": layers.ROPE_WRAP_MASK, "collisionTolerance": ROPE_TOLERANCE,
                 "thickness": rope["thickness"]}])]


def _glider(i, glider):
    name = f"Glider{i + 1}"
    path = f"{PIECES}/{name}"
    w, h = glider["size"]
    move = {"type": "MoveObj", "loop": glider["loop"], "pos1": f"{path}/From",
            "pos2": f"{path}/To", "duration": glider["duration"], "delay": glider["delay"],
            "listAnimStopWhenPassToTarget": []}
    if glider["kind"] == "gate":
        mover = obj("Bar", position=glider["from"], tag="Player", layer=layers.TRAP,
                    scale=[w / SPIKES_ART[0], h / SPIKES_ART[1]], components=[
                        sprite("spikes", layers.ORDER_TRAP),
                        {"type": "BoxCollider", "isTrigger": True,
                         "size": [SPIKES_ART[0] * 0.9, SPIKES_ART[1] * 0.8]}, move])
    else:
        # The block and its saw ride on one unscaled object, so the saw keeps its shape.
        riders = [box_wall("Block", (0, 0), (w, h), 0)]
        if glider["saw"]:
            riders.append(obj("Saw", position=(0, h / 2 + 0.25), tag="Player",
                              layer=layers.TRAP, scale=[0.8, 0.8], children=[
                                  obj("Open", components=[sprite("saw", layers.ORDER_TRAP)])],
                              components=[{"type": "CircleCollider", "isTrigger": True,
                                           "radius": SAW_RADIUS}]))
        mover = obj("Cart", position=glider["from"], components=[move], children=riders)
    return obj(name, children=[obj("From", position=glider["from"]),
                               obj("To", position=glider["to"]), mover])


def _drop(i, drop):
    scale = drop["size"] * ROCK_RADIUS * 2 / (WEIGHT_ART / 100)
    return obj(f"Drop{i + 1}", position=drop["at"], scale=[scale, scale], tag="Player",
               layer=layers.TRAP, components=[
                   sprite("weight", layers.ORDER_TRAP, "#8a8a8a"),
                   {"type": "CircleCollider", "isTrigger": True,
                    "radius": ROCK_RADIUS * drop["size"] / scale},
                   {"type": "RigidBody", "bodyType": "Dynamic", "mass": 1,
                    "gravityScale": drop["gravity"]},
                   # Nothing stops a rock once it has fallen past the floor: it goes for good.
                   {"type": "OutDestroyer"}])


def _holder(template, n):
    targets = next(c for c in template["children"] if c["name"] == "Targets")
    return targets["children"][n - 1]


def add_to_template(level, template, stage_name):
    """Puts the pieces into a built template, before the stage so the hand wakes after them."""
    children = []
    for i, rope in enumerate(level["ropes"]):
        if rope["target"]:
            # The gem's holder becomes the swinging body; the gem rides on it at its centre,
            # and leaves it for the hand when grabbed.
            holder = _holder(template, rope["target"])
            gem = holder["children"][0]
            holder.setdefault("transform", {})["position"] = [round(v, 4) for v in rope["at"]]
            gem["transform"].pop("position", None)
            holder.setdefault("components", []).append(
                {"type": "RigidBody", "bodyType": "Dynamic", "mass": 1})
            body = f"Targets/{holder['name']}"
        else:
            body = f"{PIECES}/Weight{i + 1}"
            children.append(_weight(f"Weight{i + 1}", rope["at"], rope["size"],
                                    rope["ignoreCasts"]))
        children += _rope(i, rope, body)
    children += [_glider(i, g) for i, g in enumerate(level["gliders"])]
    children += [_drop(i, d) for i, d in enumerate(level["drops"])]
    if not children:
        return
    kids = template["children"]
    stage = next(k for k, c in enumerate(kids) if c["name"] == stage_name)
    kids.insert(stage, obj(PIECES, children=children))
