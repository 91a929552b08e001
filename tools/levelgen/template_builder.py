"""Turns a checked level source into the full level template."""

import math

import hand_rig
import layers
import pieces
import traps_a
import themes
import traps_b
from scene_objects import box_wall, line, obj, sprite, sprite_object

VIEW_HALF = (4.5, 8.0)  # half the 9:16 view in world units
GEM_SCALE = 0.55
PICKUP_SCALE = 0.32
# In the target's own units (the gem art is 1.28 across before its scale).
TRIGGER_RADIUS = {"gem": 0.7, "active": 0.7, "collector": 0.6, "decoy": 0.7}
TRAP_ART = {"saw": ("saw", 128, 128), "spikes": ("spikes", 128, 64)}
CUT_TINT = "#ff6a6a"  # saws that cut the arm read as hotter than the others
HINT_COLOR = "#1f5fd1"  # the thread between the dots, in the dots' blue
HINT_DOT_SPACING = 0.5  # world units between dot centres
HINT_DOT_SCALE = 0.6  # the 64 px dot art is 0.38 units across at this scale
# The pointer art is 200 x 240 px with its fingertip at (78, 14); at this scale the hand is
# 1.2 units wide, over an eighth of the view, and the offset puts the fingertip on the
# pointer's point.
POINTER_SCALE = 0.75
POINTER_TIP_OFFSET = ((100 - 78) / 100 * POINTER_SCALE, -(120 - 14) / 100 * POINTER_SCALE)


# The background's art is 540 x 960 px with the floor's top edge 800 px down. The camera frames
# the 9 x 16 level between the header and the banner, which on a 9:16 screen shows about
# 12 x 21 units: at this scale the art covers that, and it is raised so that the floor's top
# stays where the levels were designed on it, 5.44 units below the middle.
BACKGROUND_SCALE = 2.4
BACKGROUND_FLOOR_TOP = -5.44
BACKGROUND_RISE = BACKGROUND_FLOOR_TOP + (800 - 480) / 100 * BACKGROUND_SCALE


def _background(look):
    return sprite_object("Background", look["background"], layers.ORDER_BACKGROUND,
                         position=(0, round(BACKGROUND_RISE, 4)), scale=BACKGROUND_SCALE)


def _bounds():
    # Invisible walls just outside the view keep the hand on the screen.
    w, h = VIEW_HALF
    frame = [((0, h + 0.5), (2 * w + 2, 1)), ((0, -h - 0.5), (2 * w + 2, 1)),
             ((-w - 0.5, 0), (1, 2 * h + 2)), ((w + 0.5, 0), (1, 2 * h + 2))]
    return obj("Bounds", children=[
        obj(f"Edge{i + 1}", position=at, layer=layers.WALL,
            components=[{"type": "BoxCollider", "size": list(size)}])
        for i, (at, size) in enumerate(frame)])


def _trap(i, trap):
    art, w, h = TRAP_ART[trap["kind"]]
    size = trap["size"]
    layer = layers.ARM_TRAP if trap["cutsArm"] else layers.TRAP
    color = CUT_TINT if trap["cutsArm"] else None
    if trap["kind"] == "saw":
        collider = {"type": "CircleCollider", "isTrigger": True, "radius": 0.55}
    else:
        collider = {"type": "BoxCollider", "isTrigger": True, "size": [w / 100 * 0.9, h / 100 * 0.8]}
    name = f"{trap['kind'].capitalize()}{i + 1}"
    # Spikes have a second look, snapped shut, for the loss of the second kind.
    looks = [obj("Open", components=[sprite(art, layers.ORDER_TRAP, color)])]
    if trap["kind"] == "spikes":
        looks.append(obj("Shut", active=False, scale=[1, 0.6],
                         components=[sprite(art, layers.ORDER_TRAP, "#c0392b")]))
    return obj(name, position=trap["at"], angle=trap["angle"], scale=[size, size],
               tag=trap["tag"], layer=layer, components=[collider], children=looks)


def _target(i, target):
    """A holder per target, so that each "target" has a path of its own."""
    kind = target["kind"]
    trigger = {"type": "CircleCollider", "isTrigger": True, "radius": TRIGGER_RADIUS[kind]}
    components = [sprite("gem" if kind != "collector" else "star", layers.ORDER_TARGET), trigger]
    holder = f"{kind.capitalize()}{i + 1}"
    extras = []
    tag = None
    if kind == "active":
        # A bubble round the gem bursts when the gem is grabbed.
        extras = [sprite_object("Bubble", "status_indicator", layers.ORDER_EFFECT,
                                position=target["at"], scale=1.1, color=[0.7, 0.9, 1, 0.55]),
                  _with_component(
                      sprite_object("Burst", "star", layers.ORDER_EFFECT, position=target["at"],
                                    scale=0.9, active=False),
                      # A flash, not a fixture: it shrinks away once it has been seen.
                      {"type": "TweenComponent", "kind": "Scale", "endValue": [0, 0, 1],
                       "duration": 0.3, "delay": 0.35, "ease": "InBack"})]
        components.append({"type": "TargetEffect", "target": "ACTIVE", "targetTrue": True,
                           "objectShow": [f"Targets/{holder}/Burst"],
                           "objectOff": [f"Targets/{holder}/Bubble"]})
    elif kind == "collector":
        components.append({"type": "TargetEffect", "target": "TARGET47", "targetTrue": True,
                           "nbtargetWin": target["quota"], "objectShow": [], "objectOff": []})
    elif kind == "decoy":
        # Looks like a gem, bites like a trap: spikes spring out of it.
        tag = "Player"
        extras = [obj("Teeth", position=target["at"], active=False, scale=[0.6, 0.6],
                      components=[sprite("spikes", layers.ORDER_EFFECT, "#c0392b")])]
        components.append({"type": "TargetEffect", "target": "ACTIVE", "targetTrue": False,
                           "objectShow": [f"Targets/{holder}/Teeth"], "objectOff": []})
    scale = GEM_SCALE if kind != "collector" else 0.7
    gem = obj("target", position=target["at"], scale=[scale, scale], tag=tag,
              layer=layers.TARGET, components=components)
    return obj(holder, children=[gem] + extras), f"Targets/{holder}/target"


def _with_component(o, component):
    o.setdefault("components", []).append(component)
    return o


def _pickup(i, at):
    return obj(f"Pickup{i + 1}", children=[
        obj("target", position=at, scale=[PICKUP_SCALE, PICKUP_SCALE], layer=layers.TARGET,
            components=[sprite("gem", layers.ORDER_TARGET, [0.75, 1, 0.8, 1]),
                        {"type": "CircleCollider", "isTrigger": True, "radius": 0.94}])])


def _dotted(points, spacing):
    """The path's corners with evenly spaced points between them, so that a dot on each point
    draws a dotted line; the polyline through them is the same path."""
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        steps = max(1, round(length / spacing))
        out += [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps)
                for k in range(1, steps + 1)]
    return out


def _hint(level, target_path):
    points = level["hint"]
    handhint = {"type": "handHint", "CheckHint": points is not None, "PosTarGet": target_path}
    children = [obj(f"P{i}", position=p, scale=[HINT_DOT_SCALE, HINT_DOT_SCALE],
                    components=[sprite("hint_dot", layers.ORDER_HINT)])
                for i, p in enumerate(_dotted(points, HINT_DOT_SPACING) if points else [])]
    return obj("Hint", active=False, children=children,
               components=[line([], 0.05, HINT_COLOR, -4), handhint])


def _tutorial(level):
    path = level["tutorial"]
    points = obj("TutorialPath", children=[obj(f"P{i}", position=p) for i, p in enumerate(path)])
    # The finger's parts as content/anim/finger.json names them: Finger/Open, Finger/Pressed
    # and Ripple/Ring.
    finger = obj("Finger", components=[
        {"type": "SkeletonAnimation", "skeletonData": "anim/finger"}], children=[
        obj("Finger", children=[
            obj("Open", position=POINTER_TIP_OFFSET, scale=[POINTER_SCALE, POINTER_SCALE],
                components=[sprite("pointer_hand", layers.ORDER_TUTORIAL)]),
            # Pressing: the same hand a shade darker, as if pushed into the screen.
            obj("Pressed", active=False, position=POINTER_TIP_OFFSET,
                scale=[POINTER_SCALE, POINTER_SCALE],
                components=[sprite("pointer_hand", layers.ORDER_TUTORIAL, "#e4e4e4")]),
        ]),
        obj("Ripple", children=[
            obj("Ring", active=False, scale=[0.6, 0.6],
                components=[sprite("press_ring", layers.ORDER_TUTORIAL - 1)]),
        ]),
    ])
    pointer = obj("Tutorial", active=False, position=path[0], children=[finger], components=[
        {"type": "Tutorial", "speednow": 3.0, "animMe": "Tutorial/Finger",
         "posMove": [f"TutorialPath/P{i}" for i in range(len(path))]}])
    return [points, pointer]


def _status(level):
    # Grows in from nothing once the level starts (the hand tweens the scale to 1).
    return obj("Status", position=level["status"], scale=[0, 0, 0], children=[
        obj("Look", scale=[0.55, 0.55],
            components=[sprite("grab_marker", layers.ORDER_STATUS)])])


def _sound():
    return obj("Sound", components=[
        {"type": "AudioSource"},
        {"type": "LevelSound", "audioSource": "Sound", "sfxWin": "sound/level_win",
         "sfxWin2": "sound/level_win_alt", "sfxFail": "sound/level_fail",
         "sfxFail2": "sound/level_fail_caught", "sfxFail3": "sound/level_fail_caught_alt"}])


def build(level):
    targets, target_paths = [], []
    for i, t in enumerate(level["targets"]):
        holder, path = _target(i, t)
        targets.append(holder)
        target_paths.append((t, path))
    true_paths = [p for t, p in target_paths if t["kind"] != "decoy"]
    main = next(t for t, _ in target_paths if t["kind"] != "decoy")
    pickups = [_pickup(i, p) for i, p in enumerate(level["pickups"])]
    traps = [_trap(i, t) for i, t in enumerate(level["traps"])] + traps_a.build_hazards(level)
    tutorial = _tutorial(level) if level["tutorial"] else []

    look = themes.theme(level["theme"])
    children = [_background(look), _bounds(),
                obj("Walls", children=[box_wall(f"Wall{i + 1}", w["at"], w["size"], w["angle"],
                                                look["wall"])
                                       for i, w in enumerate(level["walls"])]),
                obj("Traps", children=traps),
                obj("Targets", children=targets + pickups),
                _hint(level, true_paths[0]), _status(level)] + tutorial + [
                hand_rig.stage(level, "Hint", "Tutorial" if tutorial else None, "Status"),
                hand_rig.win_pose(level, "gem" if main["kind"] != "collector" else "star",
                                  GEM_SCALE if main["kind"] != "collector" else 0.7),
                _sound()]

    shut = [f"Traps/{t['name']}/Shut" for t in traps if t.get("tag") == "Player2"
            and t["name"].startswith("Spikes")]
    level_content = {
        "type": "LevelContent",
        "ObjectDelete": [],
        # The win pose replaces the live hand and every catch (the share picture's copy of the
        # level stands in that pose too).
        "offWin": [p for _, p in target_paths] + [
            f"Targets/Pickup{i + 1}/target" for i in range(len(pickups))] + [hand_rig.STAGE],
        "ObjectShowWin": ["WinPose"],
        "offClose": [],
        "ObjectShowClose": [],
        "ShowPosClose2": shut,
        "OffPosClose2": [s[:-len("Shut")] + "Open" for s in shut],
        "objectShowSkip": ["WinPose"],
        "objectOffSkip": [hand_rig.STAGE],
        "ObjHint": "Hint",
        "Tutorial": "Tutorial" if tutorial else None,
        "stt": "Status",
    }
    template = obj(level["name"], components=[level_content], children=children)
    traps_b.add_to_template(level, template, hand_rig.ROPE, hand_rig.HAND)
    pieces.add_to_template(level, template, hand_rig.STAGE)
    return template
