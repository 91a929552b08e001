"""The arm watcher, the gadgets (bombs, the spring fist, the snow gun) and the lamps and smoke
in a level's source: how they are read, built into the template, and timed in its scenarios.

Source keys (docs/levels.md lists them with the rest):
  watcher   {"layers": ["trap", "armTrap"]}: the arm must never cross those traps, and may have
            at most 70 pieces (ManagerLight on the rope)
  posts     [{"at": [x, y], "size": s}]: small blocks the arm wraps round and the watcher
            outlines (the block's collider sits on a child, so the block is the anchor)
  bombs     [{"at": [x, y], "chain": [n, ...], "blast": r}]: chain lists other bombs (1-based)
            that go off with this one; the blast zone has radius r
  fists     [{"at": [x, y], "size": [w, h], "rest": [x, y], "reach": [x, y]}]: the trigger's
            centre and size, where the fist rests and where its punch ends
  snowGuns  [{"at": [x, y], "size": [w, h], "gun": [x, y], "snow": [x, y], "scale": s}]
  lamps     [{"lamps": [[x, y], ...], "zone": [x, y], "size": [w, h], "delay": s}]
  smoke     [{"at": [x, y], "size": [w, h], "zone": [x, y], "zoneSize": [w, h],
              "more": [{"at": [x, y], "size": [w, h]}], "reverse": b, "DaoChieu": b,
              "duration": s, "start": s}]
  startAfter seconds the winning and losing scripts wait before the finger goes down, or
            {"win": s, LOSS_NAME: s} for each script
  decides   which of the keys above decide the losses, so the losing scripts check them
            (default: every one the level has)
"""

import hand_rig
import layers
from scene_objects import obj, sprite

KEYS = ("watcher", "posts", "bombs", "fists", "snowGuns", "lamps", "smoke", "startAfter", "decides")
HAZARDS = ("watcher", "bombs", "fists", "snowGuns", "lamps", "smoke")
GADGETS = "Gadgets"
WATCH_LAYERS = {"trap": layers.TRAP, "armTrap": layers.ARM_TRAP}
BOMB_RADIUS = 0.42
FIST_RADIUS = 0.38
SNOW_RADIUS = 0.5  # world units at the snow's scale 1
SNOW_START_SCALE = 0.2
POST_ART = 128  # px of the block art


def _size(r, value, key):
    size = r.point(value, key)
    if size[0] <= 0 or size[1] <= 0:
        r.fail(key, "expected a positive width and height")
    return size


def _flag(r, entry, key, name):
    return r.choice(entry.get(name, False), f"{key}.{name}", (True, False))


def _positive(r, entry, key, name, default):
    value = r.number(entry.get(name, default), f"{key}.{name}")
    if value <= 0:
        r.fail(f"{key}.{name}", "expected a positive number")
    return value


def read(r, data, level):
    """Adds the keys above to level, checked; r is level_source's reader."""
    watcher = data.get("watcher")
    if watcher is not None:
        if not isinstance(watcher, dict):
            r.fail("watcher", "expected an object")
        r.only(watcher, "watcher", ("layers",))
        names = watcher.get("layers", ["trap", "armTrap"])
        if not isinstance(names, list) or not names:
            r.fail("watcher.layers", "expected a list of layer names")
        watcher = {"layers": [r.choice(n, f"watcher.layers[{i}]", tuple(WATCH_LAYERS))
                              for i, n in enumerate(names)]}
    level["watcher"] = watcher

    level["posts"] = []
    for i, e in enumerate(r.entries("posts")):
        key = f"posts[{i}]"
        r.only(e, key, ("at", "size"))
        level["posts"].append({"at": r.point(e.get("at"), f"{key}.at"),
                               "size": _positive(r, e, key, "size", 0.5)})

    bombs = r.entries("bombs")
    level["bombs"] = []
    for i, e in enumerate(bombs):
        key = f"bombs[{i}]"
        r.only(e, key, ("at", "chain", "blast"))
        chain = e.get("chain", [])
        if (not isinstance(chain, list)
                or not all(isinstance(n, int) and 1 <= n <= len(bombs) and n != i + 1
                           for n in chain)):
            r.fail(f"{key}.chain", f"expected numbers of other bombs, 1 to {len(bombs)}")
        level["bombs"].append({"at": r.point(e.get("at"), f"{key}.at"), "chain": chain,
                               "blast": _positive(r, e, key, "blast", 1.0)})

    level["fists"] = []
    for i, e in enumerate(r.entries("fists")):
        key = f"fists[{i}]"
        r.only(e, key, ("at", "size", "rest", "reach"))
        level["fists"].append({"at": r.point(e.get("at"), f"{key}.at"),
                               "size": _size(r, e.get("size"), f"{key}.size"),
                               "rest": r.point(e.get("rest"), f"{key}.rest"),
                               "reach": r.point(e.get("reach"), f"{key}.reach")})

    level["snowGuns"] = []
    for i, e in enumerate(r.entries("snowGuns")):
        key = f"snowGuns[{i}]"
        r.only(e, key, ("at", "size", "gun", "snow", "scale"))
        level["snowGuns"].append({"at": r.point(e.get("at"), f"{key}.at"),
                                  "size": _size(r, e.get("size"), f"{key}.size"),
                                  "gun": r.point(e.get("gun"), f"{key}.gun"),
                                  "snow": r.point(e.get("snow"), f"{key}.snow"),
                                  "scale": _positive(r, e, key, "scale", 1.0)})

    level["lamps"] = []
    for i, e in enumerate(r.entries("lamps")):
        key = f"lamps[{i}]"
        r.only(e, key, ("lamps", "zone", "size", "delay"))
        level["lamps"].append({"lamps": r.points(e.get("lamps"), f"{key}.lamps", 1),
                               "zone": r.point(e.get("zone"), f"{key}.zone"),
                               "size": _size(r, e.get("size"), f"{key}.size"),
                               "delay": _positive(r, e, key, "delay", 3.0)})

    level["smoke"] = []
    for i, e in enumerate(r.entries("smoke")):
        key = f"smoke[{i}]"
        r.only(e, key, ("at", "size", "zone", "zoneSize", "more", "reverse", "DaoChieu",
                        "duration", "start"))
        more = e.get("more", [])
        if not isinstance(more, list):
            r.fail(f"{key}.more", "expected a list")
        level["smoke"].append({
            "at": r.point(e.get("at"), f"{key}.at"),
            "size": _size(r, e.get("size"), f"{key}.size"),
            "zone": r.point(e["zone"], f"{key}.zone") if "zone" in e else None,
            "zoneSize": _size(r, e.get("zoneSize", [1, 1]), f"{key}.zoneSize"),
            "more": [{"at": r.point(m.get("at") if isinstance(m, dict) else None,
                                    f"{key}.more[{j}].at"),
                      "size": _size(r, m.get("size"), f"{key}.more[{j}].size")}
                     for j, m in enumerate(more)],
            "reverse": _flag(r, e, key, "reverse"),
            "DaoChieu": _flag(r, e, key, "DaoChieu"),
            "duration": _positive(r, e, key, "duration", 3.0),
            "start": _positive(r, e, key, "start", 4.0),
        })
    # Seconds, or {"win": s, LOSS_NAME: s, ...} to time each script on its own.
    waits = data.get("startAfter", 0)
    if not isinstance(waits, dict):
        waits = {"win": waits} | {loss["name"]: waits for loss in level["losses"]}
    for name, seconds in waits.items():
        if r.number(seconds, f"startAfter.{name}") < 0:
            r.fail(f"startAfter.{name}", "expected seconds, 0 or more")
        if name != "win" and name not in [loss["name"] for loss in level["losses"]]:
            r.fail(f"startAfter.{name}", "names no loss of this level")
    level["startAfter"] = waits
    present = [k for k in HAZARDS if level[k]]
    decides = data.get("decides", present)
    if not isinstance(decides, list):
        r.fail("decides", "expected a list")
    level["decides"] = [r.choice(k, f"decides[{i}]", tuple(present)) for i, k in enumerate(decides)]


def _local(point, origin):
    return (point[0] - origin[0], point[1] - origin[1])


def _trigger_box(size):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size)}


def _post(i, post):
    # The block carries the look; its collider sits on a child, so the block is what the arm
    # watcher takes as the object the arm wraps round, and outlines.
    scale = post["size"] / (POST_ART / 100)
    return obj(f"Post{i + 1}", position=post["at"], scale=[scale, scale],
               components=[sprite("post", layers.ORDER_WALL)], children=[
                   obj("Body", layer=layers.WALL,
                       components=[{"type": "BoxCollider", "size": [1.28, 1.28]}])])


def _bomb(i, bomb):
    path = f"{GADGETS}/Bomb{i + 1}"
    blast = bomb["blast"]
    return obj(f"Bomb{i + 1}", position=bomb["at"], tag="Player", layer=layers.TRAP, components=[
        sprite("bomb", layers.ORDER_TRAP),
        {"type": "CircleCollider", "isTrigger": True, "radius": BOMB_RADIUS},
        {"type": "BoomLv9", "bomTrum": [f"{GADGETS}/Bomb{n}" for n in bomb["chain"]]},
    ], children=[
        # Child 0, the explosion: grows out of nothing when the bomb goes off.
        obj("Effect", scale=[0, 0, 0], components=[sprite("bomb_blast", layers.ORDER_EFFECT)]),
        # Child 1, the blast zone, with the bang it makes as it shows.
        obj("Blast", active=False, tag="Player", layer=layers.TRAP, components=[
            {"type": "CircleCollider", "isTrigger": True, "radius": blast},
            {"type": "ImpactPlayAudio", "id": 1, "soundPlay": "sound/bomb_blast"}]),
    ]), path


def _fist(i, fist):
    name = f"Fist{i + 1}"
    path = f"{GADGETS}/{name}"
    at = fist["at"]
    rest, reach = _local(fist["rest"], at), _local(fist["reach"], at)
    return obj(name, position=at, components=[
        _trigger_box(fist["size"]),
        {"type": "tayDamlv10", "posDow": f"{path}/Rest", "PosUp": f"{path}/Reach",
         "TayDam": f"{path}/Glove", "soundHit": "sound/fist_punch"},
    ], children=[
        obj("Zone", scale=[fist["size"][0], fist["size"][1]],
            components=[sprite("danger_zone", layers.ORDER_BACKGROUND + 1, [1, 0.55, 0.3, 0.25])]),
        obj("Rest", position=rest),
        obj("Reach", position=reach),
        obj("Spring", position=rest, scale=[0.6, 0.6],
            components=[sprite("fist_spring", layers.ORDER_TRAP)]),
        obj("Glove", position=rest, tag="Player", layer=layers.TRAP, scale=[0.6, 0.6],
            components=[sprite("fist", layers.ORDER_TRAP + 1),
                        {"type": "CircleCollider", "isTrigger": True,
                         "radius": FIST_RADIUS / 0.6}]),
    ]), path


def _snow_gun(i, gun):
    name = f"SnowGun{i + 1}"
    path = f"{GADGETS}/{name}"
    at = gun["at"]
    return obj(name, position=at, components=[
        _trigger_box(gun["size"]),
        {"type": "SungTuyetlv17", "tuyet": f"{path}/Snow", "boxme": path,
         "scalebulet": gun["scale"], "soundHit": "sound/snow_puff"},
    ], children=[
        obj("Zone", scale=[gun["size"][0], gun["size"][1]],
            components=[sprite("danger_zone", layers.ORDER_BACKGROUND + 1, [0.6, 0.85, 1, 0.25])]),
        obj("Gun", position=_local(gun["gun"], at), scale=[0.7, 0.7],
            components=[sprite("snow_gun", layers.ORDER_TRAP)]),
        obj("Snow", position=_local(gun["snow"], at), tag="Player", layer=layers.TRAP,
            scale=[SNOW_START_SCALE, SNOW_START_SCALE, 1],
            components=[sprite("snow", layers.ORDER_TRAP + 1),
                        {"type": "CircleCollider", "isTrigger": True, "radius": SNOW_RADIUS}]),
    ]), path


def _lamps(i, group):
    name = f"Lamps{i + 1}"
    path = f"{GADGETS}/{name}"
    lamps = []
    for j, p in enumerate(group["lamps"]):
        lamps.append(obj(f"Lamp{j + 1}", position=p, scale=[0.8, 0.8], children=[
            obj("Dark", components=[sprite("lamp_dark", layers.ORDER_TRAP)]),
            obj("Lit", components=[sprite("lamp_lit", layers.ORDER_TRAP + 1)])]))
    glow = [f"{path}/Lamp{j + 1}/Lit" for j in range(len(lamps))] + [f"{path}/Light"]
    w, h = group["size"]
    return obj(name, components=[
        {"type": "LampOnOff", "DenBao": glow, "boxNvp": f"{path}/Zone", "timeDelay": group["delay"]},
    ], children=lamps + [
        obj("Light", position=group["zone"], scale=[w, h],
            components=[sprite("lamp_light", layers.ORDER_BACKGROUND + 1)]),
        obj("Zone", position=group["zone"], tag="Player", layer=layers.TRAP,
            components=[_trigger_box(group["size"])]),
    ]), path


def _smoke(i, smoke):
    name = f"Smoke{i + 1}"
    path = f"{GADGETS}/{name}"
    w, h = smoke["size"]
    children = [obj("Cloud", position=smoke["at"], scale=[w, h],
                    components=[sprite("smoke", layers.ORDER_EFFECT, [1, 1, 1, 0])])]
    fields = {"type": "SmokeLv18", "DenBao": f"{path}/Cloud", "boxNvp": None, "listBoxNvp": [],
              "objShows": [], "objHides": [], "reverse": smoke["reverse"],
              "DaoChieu": smoke["DaoChieu"], "duration": smoke["duration"],
              "timeOffStart": smoke["start"]}
    # A fire is live in phase B: before the first switch the level shows it as phase B would,
    # unless the smoke's own coming on is phase B (DaoChieu), which starts it out.
    live_at_start = not smoke["DaoChieu"]
    # The hiss as the smoke comes on: hidden until then, in whichever list that phase shows.
    children.append(obj("Hiss", active=False, components=[
        {"type": "ImpactPlayAudio", "id": 1, "soundPlay": "sound/smoke_hiss"}]))
    (fields["objHides"] if smoke["DaoChieu"] else fields["objShows"]).append(f"{path}/Hiss")
    if smoke["zone"] is not None:
        children.append(_fire("Fire", smoke["zone"], smoke["zoneSize"], live_at_start))
        fields["boxNvp"] = f"{path}/Fire"
        fields["objHides"].append(f"{path}/Fire/Flames")
    for j, more in enumerate(smoke["more"]):
        # Without reverse these follow the main fire; with it they burn while it is out.
        live = live_at_start != smoke["reverse"]
        children.append(_fire(f"Fire{j + 2}", more["at"], more["size"], live))
        fields["listBoxNvp"].append(f"{path}/Fire{j + 2}")
        (fields["objShows"] if smoke["reverse"] else fields["objHides"]).append(
            f"{path}/Fire{j + 2}/Flames")
    return obj(name, components=[fields], children=children), path


def _fire(name, at, size, live):
    return obj(name, position=at, tag="Player", layer=layers.TRAP,
               components=[dict(_trigger_box(size), **({} if live else {"enabled": False}))],
               children=[obj("Flames", active=live, scale=[size[0], size[1]],
                             components=[sprite("flames", layers.ORDER_TRAP)])])


def gadgets(level):
    """The Gadgets object of a level, or None when it has none of them."""
    children = [_post(i, p) for i, p in enumerate(level["posts"])]
    for build, key in ((_bomb, "bombs"), (_fist, "fists"), (_snow_gun, "snowGuns"),
                       (_lamps, "lamps"), (_smoke, "smoke")):
        children += [build(i, entry)[0] for i, entry in enumerate(level[key])]
    return obj(GADGETS, children=children) if children else None


def watcher_component(level, hand_path):
    """The ManagerLight the level's rope carries, or None."""
    if not level["watcher"]:
        return None
    mask = 0
    for name in level["watcher"]["layers"]:
        mask |= layers.bit(WATCH_LAYERS[name])
    return {"type": "ManagerLight", "Check": True, "mater": "Outline", "materStart": "Normal",
            "hand": hand_path, "layer": mask}


def add_to_template(level, template, rope_path, hand_path):
    """Puts the gadgets and the arm watcher into a built template."""
    extra = gadgets(level)
    if extra:
        # Before the stage, so the hand draws and wakes after them.
        children = template["children"]
        stage = next(k for k, c in enumerate(children) if c["name"] == rope_path.split("/")[0])
        children.insert(stage, extra)
    watcher = watcher_component(level, hand_path)
    if watcher:
        rope = template
        for part in rope_path.split("/"):
            rope = next(c for c in rope["children"] if c["name"] == part)
        rope["components"].append(watcher)


def start_steps(level, script):
    """Steps before the finger goes down in the script "win" or a loss's: the wait a timed
    hazard asks for."""
    seconds = level.get("startAfter", {}).get(script, 0)
    return [{"wait": seconds, "note": "the timed hazard's moment"}] if seconds else []


def _probe(level, path, component, field):
    return {"object": f"LevelParent/{level['name']}/{path}", "component": component,
            "field": field}


def _deciding(level):
    """The level's hazards with only those that decide its losses left in."""
    return {k: (level[k] if k in level["decides"] else type(level[k])()) for k in HAZARDS}


def _crossing(path, y):
    """The first point where the path, going up, reaches height y, and the index of the point
    after it; None when it never does."""
    for i, (a, b) in enumerate(zip(path, path[1:])):
        if a[1] < y <= b[1]:
            t = (y - a[1]) / (b[1] - a[1])
            return (round(a[0] + t * (b[0] - a[0]), 3), round(y, 3)), i + 1
    return None


def loss_drag(level, path, drag):
    """The losing script's finger steps (drag makes them from a path), with checks at the moment
    the finger comes up to a timed hazard: a fist's trigger punches, a lamp zone or a fire is
    live. The hand lags the finger, so these hold before it gets there."""
    stops = []
    deciding = _deciding(level)
    for i, fist in enumerate(deciding["fists"]):
        bottom = fist["at"][1] - fist["size"][1] / 2
        stops.append((bottom, [{"expect": _probe(level, f"{GADGETS}/Fist{i + 1}", "tayDamlv10",
                                                 "CheckVa"), "equals": True, "within": 0.5,
                                "note": "the fist punches as the hand comes into its reach"}]))
    for i, g in enumerate(deciding["lamps"]):
        stops.append((g["zone"][1] - g["size"][1] / 2,
                      [{"expect": _probe(level, f"{GADGETS}/Lamps{i + 1}/Zone", "BoxCollider",
                                         "enabled"), "equals": True,
                        "note": "the lamps' zone is live as the hand comes up to it"}]))
    for i, m in enumerate(deciding["smoke"]):
        if m["zone"] is not None:
            stops.append((m["zone"][1] - m["zoneSize"][1] / 2,
                          [{"expect": _probe(level, f"{GADGETS}/Smoke{i + 1}/Fire",
                                             "BoxCollider", "enabled"), "equals": True,
                            "note": "the fire burns as the hand comes up to it"}]))
    for y, checks in stops:
        found = _crossing(path, y)
        if not found:
            continue
        point, at = found
        before = drag(path[:at] + [point])[:-2]  # without the wait and the lift
        rest = drag([point] + path[at:])[1:]  # without a second finger-down
        return before + checks + rest
    return drag(path)


def after_loss(level):
    """Checks once the level is lost that the hazard of this level decided it."""
    steps = []
    level = dict(level, **_deciding(level))
    if level["watcher"]:
        steps.append({"expect": _probe(level, hand_rig.ROPE, "ManagerLight", "Check"),
                      "equals": False, "note": "the arm watcher cut the arm and turned itself off"})
    for i, _ in enumerate(level["bombs"]):
        steps.append({"expect": _probe(level, f"{GADGETS}/Bomb{i + 1}", "BoomLv9", "Khoa"),
                      "equals": True, "note": "every bomb of the chain went off"})
    for i, gun in enumerate(level["snowGuns"]):
        s = gun["scale"]
        steps.append({"expect": {"object": f"LevelParent/{level['name']}/{GADGETS}/SnowGun{i + 1}/Snow",
                                 "field": "localScale"}, "near": [s, s, 1], "tolerance": 0.01,
                      "note": "the snow puffed up"})
    return steps
