"""Hazards of a level source's "hazards" list: the generic trap's kinds and the moving hazards.

Each entry has a "kind" and an "at" point; the other keys depend on the kind (docs/levels.md).
read_hazards() checks the entries, build_hazards() turns them into the objects of the template's
Traps group. Every dangerous part is tagged "Player" on the trap layer, so the hand loses when it
touches one; the parts that only sense the hand or only show something carry no tag.
"""

import hand_rig
import layers
from scene_objects import obj, sprite

KINDS = ("beacon", "slider", "alarm", "dropper", "plate", "laser", "thorn", "watcher", "flames",
         "piranha", "shuttle")
# Extra loss kinds: "watched" is a loss the watching figure decides by itself.
LOSS_KINDS = ("watched",)

REQUIRED = object()


def _spec():
    """Keys each kind takes besides "kind" and "at": name -> (reader, default or REQUIRED)."""
    num = "number"
    pt = "point"
    pts = "points"
    return {
        "beacon": {"speed": (num, 0.4), "size": (num, 1.0)},
        "slider": {"speed": (num, 0.5), "reach": (num, 1.2), "from": (pts, REQUIRED),
                   "to": (pts, REQUIRED)},
        "alarm": {"size": (num, 1.0)},
        "dropper": {"size": (num, 1.0)},
        "plate": {"delayShow": (num, 0.3), "delayOff": (num, 0.6), "spikes": (pts, REQUIRED)},
        "laser": {"speed": (num, 1.0), "length": (num, 3.0), "angle": (num, 0.0)},
        "thorn": {"speed": (num, 1.5), "grown": (num, 1.0), "start": (num, 0.0)},
        "watcher": {"speed": (num, 3.0)},
        "flames": {"speed": (num, 1.0), "vents": (pts, REQUIRED)},
        "piranha": {"top": (num, REQUIRED), "bottom": (num, REQUIRED), "water": (num, REQUIRED),
                    "width": (num, 3.0), "delay": (num, 0.5), "moveSpeed": (num, 3.0)},
        "shuttle": {"to": (pt, REQUIRED), "speed": (num, 2.0), "pause": (num, 0.5),
                    "spin": ("bool", False), "mirror": ("bool", True), "signal": ("bool", True)},
    }


def read_hazards(r, entries):
    """The checked hazards of a source (r: level_source's reader, entries: the raw list)."""
    spec = _spec()
    out = []
    for i, entry in enumerate(entries):
        key = f"hazards[{i}]"
        kind = r.choice(entry.get("kind"), f"{key}.kind", KINDS)
        r.only(entry, key, ("kind", "at") + tuple(spec[kind]))
        hazard = {"kind": kind, "at": r.point(entry.get("at"), f"{key}.at")}
        for name, (reader, default) in spec[kind].items():
            value = entry.get(name)
            if value is None:
                if default is REQUIRED:
                    r.fail(f"{key}.{name}", f"a {kind} needs it")
                hazard[name] = default
            elif reader == "number":
                hazard[name] = r.number(value, f"{key}.{name}")
            elif reader == "point":
                hazard[name] = r.point(value, f"{key}.{name}")
            elif reader == "points":
                hazard[name] = r.points(value, f"{key}.{name}", 1)
            else:
                hazard[name] = r.choice(value, f"{key}.{name}", (True, False))
        if kind == "slider" and len(hazard["from"]) != len(hazard["to"]):
            r.fail(f"{key}.to", "a slider needs one \"to\" point for each \"from\" point")
        if kind == "piranha" and not hazard["bottom"] < hazard["water"] < hazard["top"]:
            r.fail(f"{key}.water", "the water line lies between the bottom and the top")
        out.append(hazard)
    return out


def _art(art, order=layers.ORDER_TRAP, color=None):
    return sprite(art, order, color)


def _sound(name):
    return {"type": "HazardSound", "clip": f"sound/{name}"}


def _danger(name, components, position=None, scale=None, active=True, angle=0.0, children=None):
    return obj(name, position=position, scale=scale, active=active, angle=angle, tag="Player",
               layer=layers.TRAP, components=components, children=children)


def _point(name, at):
    return obj(name, position=at)


def _beacon(name, h):
    s = h["size"]
    return _danger(name, position=h["at"], scale=[s, s], components=[
        _art("mine_dark"), {"type": "CircleCollider", "isTrigger": True, "radius": 0.5},
        {"type": "TrapGameEffect", "trap": "SWITCHSPRITE", "speed": h["speed"],
         "spr1": "art/mine_lit", "spr2": "art/mine_dark", "Sprme": f"Traps/{name}"}])


def _slider_group(name, h):
    # The sensor sits at "at"; each spike block waits at its "from" point and slides to its "to"
    # point when the hand comes within "reach". The group stays at the origin, so the points
    # and pieces keep their world positions.
    pieces, homes, outs = [], [], []
    for i, (home, out) in enumerate(zip(h["from"], h["to"])):
        pieces.append(_danger(f"Piece{i + 1}", position=home, components=[
            _art("spikes"), {"type": "BoxCollider", "isTrigger": True, "size": [1.15, 0.5]}]))
        homes.append(_point(f"Home{i + 1}", home))
        outs.append(_point(f"Out{i + 1}", out))
    ring = obj("Ring", scale=[h["reach"] / 0.48, h["reach"] / 0.48],
               components=[_art("status_indicator", layers.ORDER_TRAP - 1, [1, 0.4, 0.3, 0.25])])
    n = len(pieces)
    sensor = obj("Sensor", position=h["at"], layer=layers.TRAP, children=[ring], components=[
        {"type": "CircleCollider", "isTrigger": True, "radius": h["reach"]},
        {"type": "TrapGameEffect", "trap": "TRAPMOVE", "speed": h["speed"],
         "objMove": [f"Traps/{name}/Piece{i + 1}" for i in range(n)],
         "pos1": [f"Traps/{name}/Out{i + 1}" for i in range(n)],
         "pos2": [f"Traps/{name}/Home{i + 1}" for i in range(n)]}])
    return obj(name, children=[sensor] + pieces + homes + outs)


def _alarm(name, h):
    s = h["size"]
    glow = obj("Glow", active=False, scale=[1.1, 1.1],
               components=[_art("alarm_glow", layers.ORDER_EFFECT), _sound("trap_alarm")])
    return _danger(name, position=h["at"], scale=[s, s], children=[glow], components=[
        _art("alarm_off"), {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.9]},
        {"type": "TrapGameEffect", "trap": "BAODONG", "spr1": "art/alarm_on",
         "spr2": "art/alarm_off", "Sprme": f"Traps/{name}"}])


def _dropper(name, h):
    s = h["size"]
    # The weight starts above its place (the animation's first key) and drops into it.
    weight = _danger("Weight", position=(0, 5), components=[
        _art("weight"), {"type": "BoxCollider", "isTrigger": True, "size": [0.95, 1.05]}])
    return obj(name, position=h["at"], scale=[s, s], children=[weight], components=[
        {"type": "SkeletonAnimation", "skeletonData": "anim/weight_drop"},
        {"type": "TrapGameEffect", "trap": "SETANI", "Chay": [f"Traps/{name}"],
         "nameAnim": ["drop"]}])


def _plate(name, h):
    # Stepping on the plate makes the spikes spring up after delayShow, and the lids over their
    # pits go after delayOff.
    spikes = [_danger(f"Spike{i + 1}", position=p, active=False, components=[
        _art("spikes"), {"type": "BoxCollider", "isTrigger": True, "size": [1.15, 0.5]}] + (
        [_sound("trap_spikes")] if i == 0 else [])) for i, p in enumerate(h["spikes"])]
    lids = [obj(f"Lid{i + 1}", position=p, components=[_art("lid", layers.ORDER_TRAP + 1)])
            for i, p in enumerate(h["spikes"])]
    plate = obj("Plate", position=h["at"], layer=layers.TRAP, components=[
        _art("plate", layers.ORDER_TRAP - 1),
        {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.45]},
        {"type": "TrapGameEffect", "trap": "ACTIVE", "delayShow": h["delayShow"],
         "delayOff": h["delayOff"],
         "objectShow": [f"Traps/{name}/Spike{i + 1}" for i in range(len(spikes))],
         "objectOff": [f"Traps/{name}/Lid{i + 1}" for i in range(len(lids))]}])
    return obj(name, children=[plate] + spikes + lids)


def _laser(name, h):
    length = h["length"]
    # Hidden in the template, so that the first flip, at the start, switches it on.
    beam = _danger("Beam", scale=[length / 1.28, 1], active=False, components=[
        _art("laser"), {"type": "BoxCollider", "isTrigger": True, "size": [1.28, 0.2]},
        _sound("trap_laser")])
    posts = [obj(f"Post{i + 1}", position=(side * (length / 2 + 0.2), 0),
                 components=[_art("emitter", layers.ORDER_TRAP + 1)]) for i, side in
             enumerate((-1, 1))]
    return obj(name, position=h["at"], angle=h["angle"], children=[beam] + posts, components=[
        {"type": "TrapGameEffect", "trap": "ACTIVECONTAC", "speed": h["speed"]}])


def _thorn(name, h):
    start = h["start"]
    return _danger(name, position=h["at"], scale=[start, start, start], components=[
        _art("thorn_ball"), {"type": "CircleCollider", "isTrigger": True, "radius": 0.5},
        {"type": "TrapGameEffect", "trap": "TRAPSCALE", "speed": h["speed"],
         "ScaleToTrap": h["grown"]}])


def _watcher(name, h):
    sounds = {"Watching": [_sound("trap_watcher_turn")], "Caught": [_sound("trap_watcher_caught")]}
    poses = [obj(p, active=(i == 0), components=[_art(f"watcher_{p.lower()}")] + sounds.get(p, []))
             for i, p in enumerate(("Away", "Watching", "Caught"))]
    return obj(name, position=h["at"], scale=[1.3, 1.3], children=poses, components=[
        {"type": "TrapGameEffect", "trap": "DOLL", "speed": h["speed"], "hand": hand_rig.HAND,
         "objectShow": [f"Traps/{name}/{p}" for p in ("Away", "Watching", "Caught")]}])


def _flames(name, h):
    # Hidden in the template: the first flip, at the start, lights them.
    vents = [_danger(f"Flame{i + 1}", position=p, active=False, components=[
        _art("flame"), {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.8]}] + (
        [_sound("trap_flame")] if i == 0 else [])) for i, p in enumerate(h["vents"])]
    holder = obj("Vents", components=[
        {"type": "TrapGameEffect", "trap": "SHOWHIDE", "speed": h["speed"],
         "objectShow": [f"Traps/{name}/Flame{i + 1}" for i in range(len(vents))]}])
    return obj(name, children=[holder] + vents)


# content/art/water.svg is 1.28 units tall with its wavy water line 0.14 units below its top;
# the fish (piranha_a.svg at 0.6) reaches 0.384 units above and below its centre.
WATER_HEIGHT = 1.28
WATER_LINE_DEPTH = 0.14
FISH_HALF_HEIGHT = 0.384


def _piranha(name, h):
    x = h["at"][0]
    w = h["width"]
    # The pond reaches below the fish where it rests at the bottom of its dive, so the fish is
    # never seen out of the water beneath it; taller ponds stretch the strip, water line kept.
    line = h["water"] - 0.04
    floor = h["bottom"] - FISH_HALF_HEIGHT - 0.1
    stretch = max(1.0, (line - floor) / (WATER_HEIGHT - WATER_LINE_DEPTH))
    top = line + WATER_LINE_DEPTH * stretch
    water = obj("Water", position=(x, round(top - WATER_HEIGHT * stretch / 2, 4)),
                scale=[w / 2.56, round(stretch, 4)],
                components=[_art("water", layers.ORDER_TARGET + 1, [1, 1, 1, 0.9])])
    fish = _danger("Fish", position=h["at"], scale=[0.6, 0.6], components=[
        _art("piranha_a"), {"type": "CircleCollider", "isTrigger": True, "radius": 0.5,
                            "enabled": h["at"][1] >= h["water"]}])
    return obj(name, children=[
        fish, water, _point("Up", (x, h["top"])), _point("Down", (x, h["bottom"])),
        _point("Zero", (x, h["water"]))], components=[
        {"type": "PiranhaTrap", "delayMove": h["delay"], "moveSpeed": h["moveSpeed"],
         "posUp": f"Traps/{name}/Up", "posDown": f"Traps/{name}/Down",
         "posZero": f"Traps/{name}/Zero", "fish": f"Traps/{name}/Fish",
         "fishSprite1": "art/piranha_a", "fishSprite2": "art/piranha_b",
         "fishCollider": f"Traps/{name}/Fish"}])


def _shuttle(name, h):
    picture = obj("Picture", scale=[0.8, 0.8], components=[_art("beetle")])
    light = obj("Signal", position=(0, 0.55), active=False, scale=[0.5, 0.5],
                components=[_art("signal_light", layers.ORDER_EFFECT), _sound("trap_beetle_go")])
    body = _danger("Body", position=h["at"], children=[picture, light], components=[
        {"type": "CircleCollider", "isTrigger": True, "radius": 0.42}])
    component = {"type": "MoveTrap", "pos1": f"Traps/{name}/From", "pos2": f"Traps/{name}/To",
                 "speed": h["speed"], "timeDelay": h["pause"], "trapMove": f"Traps/{name}/Body",
                 "trapRotate": f"Traps/{name}/Body/Picture", "contacRotate": h["spin"],
                 "contacScale": h["mirror"], "objectScale": f"Traps/{name}/Body/Picture",
                 "traffiLight": f"Traps/{name}/Body/Signal" if h["signal"] else None}
    return obj(name, children=[body, _point("From", h["at"]), _point("To", h["to"])],
               components=[component])


def build_hazards(level):
    """The Traps group's objects for the level's hazards, named by kind and number."""
    builders = {"beacon": _beacon, "slider": _slider_group, "alarm": _alarm,
                "dropper": _dropper, "plate": _plate, "laser": _laser, "thorn": _thorn,
                "watcher": _watcher, "flames": _flames, "piranha": _piranha,
                "shuttle": _shuttle}
    out = []
    for i, h in enumerate(level.get("hazards", [])):
        name = f"{h['kind'].capitalize()}{i + 1}"
        out.append(builders[h["kind"]](name, h))
    return out


def read_checks(r, value, key):
    """Extra scenario steps (docs/scenarios.md) a level's win or loss script plays after the
    finger's path: expectations on the hazard deciding it."""
    if value is None:
        return []
    if not isinstance(value, list) or not all(isinstance(s, dict) for s in value):
        r.fail(key, "expected a list of scenario steps")
    return value
