"""The hand, its arm and its shoulder: the same tree in every level.

Stage (the hand's grandparent, the level's scale root)
  Arm
    Shoulder, GocTay (the arm root), Rope (the band), HandShow (the pull-back line)
    Hand: DragHand, the rigid body and the finger-up collider (boxMoveAgain)
      Sprite (child 0), Wrist (child 1), Hand (the finger-down collider, boxFind), Grip (posBoc)

The two colliders sit on two objects because a reference names an object and takes its first
collider; both objects are named "Hand", as traps recognise the hand by that name.
"""

import math

import layers
from scene_objects import obj, line, sprite

ARM_COLOR = "#f2b48a"
ARM_WIDTH = 0.3  # world units
# Grey shading and a dark outline across the band; the arm's colour tints it, so the band's
# middle shows the colour the hand sets (its skin, or the highlight over a target).
ARM_TEXTURE = "art/arm_band"
HAND_SCALE = 0.6  # the 160 px hand art at this scale is about one unit across
HAND_RADIUS = 0.36
WRIST_BACK = 0.4  # the wrist behind the hand's centre, world units
GRIP_AHEAD = 0.3  # where a grabbed target is held, ahead of the centre

STAGE = "Stage"
ARM = STAGE + "/Arm"
HAND = ARM + "/Hand"
GOC_TAY = ARM + "/GocTay"
ROPE = ARM + "/Rope"
HAND_SPRITE = HAND + "/Sprite"


def arm_line(points, width):
    """The arm drawn as a polyline (the pull-back and the win pose), shaded as the band is."""
    drawn = line(points, width, ARM_COLOR, layers.ORDER_ARM)
    drawn["texture"] = ARM_TEXTURE
    return drawn


def rotate(v, degrees):
    a = math.radians(degrees)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def wrist_at(level):
    """World position of the wrist when the hand is home."""
    back = rotate((-WRIST_BACK, 0), level["handAngle"])
    return (level["hand"][0] + back[0], level["hand"][1] + back[1])


def grip_at(level):
    ahead = rotate((GRIP_AHEAD, 0), level["handAngle"])
    return (level["hand"][0] + ahead[0], level["hand"][1] + ahead[1])


def stage(level, hint_path, tutorial_path, status_path):
    shoulder = level["shoulder"]
    hand_local = (level["hand"][0] - 0, level["hand"][1] - 0)
    drag_hand = {
        "type": "DragHand",
        "hand": ROPE, "handShow": ARM + "/HandShow", "GocTay": GOC_TAY,
        "shoulder": ARM + "/Shoulder", "posBoc": HAND + "/Grip",
        "boxFind": HAND + "/Hand", "boxMoveAgain": HAND,
        "Lvme": ".", "ObjectHint": hint_path, "Tutorial": tutorial_path,
        "sttTarget": status_path, "taycam": "art/hand_closed",
        "layerTrap": layers.LAYER_TRAP_MASK, "mautay": ARM_COLOR,
    }
    hand = obj(
        "Hand", position=hand_local, angle=level["handAngle"], layer=layers.HAND,
        components=[
            drag_hand,
            {"type": "RigidBody", "bodyType": "Dynamic", "gravityScale": 0,
             "fixedRotation": True},
            {"type": "CircleCollider", "radius": HAND_RADIUS},
        ],
        children=[
            # The art's fingers point up; the hand heads along its own x axis.
            obj("Sprite", angle=-90, scale=[HAND_SCALE, HAND_SCALE],
                components=[sprite("hand_open", layers.ORDER_HAND)]),
            obj("Wrist", position=(-WRIST_BACK, 0)),
            obj("Hand", layer=layers.HAND,
                components=[{"type": "CircleCollider", "enabled": False,
                             "radius": HAND_RADIUS}]),
            obj("Grip", position=(GRIP_AHEAD, 0)),
        ])
    arm = obj("Arm", children=[
        obj("Shoulder", position=shoulder, scale=[0.7, 0.7],
            components=[sprite("shoulder", layers.ORDER_SHOULDER)]),
        obj("GocTay", position=shoulder),
        obj("Rope", components=[
            {"type": "WrappingRope", "root": GOC_TAY, "backEnd": HAND + "/Wrist",
             "width": ARM_WIDTH, "wrapLayers": layers.ROPE_WRAP_MASK},
            {"type": "MeshRenderer", "color": ARM_COLOR, "texture": ARM_TEXTURE,
             "sortingOrder": layers.ORDER_ARM},
        ]),
        obj("HandShow", active=False,
            components=[arm_line([], ARM_WIDTH)]),
        hand,
    ])
    return obj(STAGE, children=[arm])


def win_pose(level, held_art, held_scale):
    """What the level shows once won (and what the share picture shows): the arm home, the
    closed hand holding the catch, and a few stars."""
    hand = level["hand"]
    stars = []
    for i, (dx, dy, s) in enumerate(((-0.9, 0.6, 0.35), (0.95, 0.45, 0.3), (0.1, 1.25, 0.4))):
        stars.append(obj(f"Star{i + 1}", position=(hand[0] + dx, hand[1] + dy), scale=[s, s],
                         components=[sprite("star", layers.ORDER_EFFECT)]))
    return obj("WinPose", active=False, children=[
        obj("Arm", components=[arm_line([level["shoulder"], wrist_at(level)], ARM_WIDTH)]),
        obj("Catch", position=grip_at(level), scale=[held_scale, held_scale],
            components=[sprite(held_art, layers.ORDER_TARGET)]),
        obj("Hand", position=hand, angle=level["handAngle"] - 90,
            scale=[HAND_SCALE, HAND_SCALE], components=[sprite("hand_closed", layers.ORDER_HAND)]),
    ] + stars)
