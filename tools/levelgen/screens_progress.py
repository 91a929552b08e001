"""The level progress strip of the game scene: five nodes over the play screen, each a frame
whose picture shows the level's status, a done mark and the level's number in two styles.
LevelProgress (ui/progress) fills in the numbers and pictures at every level load."""

from scene_objects import obj

PATH = "Canvas/LevelProgress"
NODES = 5
NODE_SPACING = 160  # canvas units between node centres
PLAY_TEXT = "#5a2e16"  # dark brown on the nodes' light centres (10:1 and more)
LOCK_TEXT = "#6b5646"  # greyer, still 5.8:1 on the locked node's centre


def _frames():
    names = {"Done": "done", "Lock": "lock", "Play": "play"}
    fields = {}
    for status, art in names.items():
        fields[f"level{status}Sprite"] = f"art/progress_{art}"
        fields[f"specialLevel{status}Sprite"] = f"art/progress_special_{art}"
    return fields


def _node(i, rect, text):
    name = f"Level{i + 1}"
    path = f"{PATH}/{name}"
    at = ((i - (NODES - 1) / 2) * NODE_SPACING, 0)
    number = {"font": "display"}
    return obj(name, components=[
        rect((0.5, 0.5), (0.5, 0.5), (140, 140), at),
        {"type": "ProgressItem", "doneObj": path + "/Done", "levelTextLock": path + "/Lock",
         "levelTextPlay": path + "/Play", "borderImage": path + "/Frame"},
    ], children=[
        # Sized to its picture when the strip opens.
        obj("Frame", components=[rect((0.5, 0.5), (0.5, 0.5), (112, 112)),
                                 {"type": "Image", "sprite": "art/progress_lock",
                                  "raycastTarget": False}]),
        obj("Done", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (64, 64), (0, 4)),
            {"type": "Image", "sprite": "art/progress_check", "raycastTarget": False}]),
        text("Play", str(i + 1), 46, (0.5, 0.5), (0, 4), (120, 80), color=PLAY_TEXT, **number),
        text("Lock", str(i + 1), 40, (0.5, 0.5), (0, 4), (120, 80), active=False,
             color=LOCK_TEXT, **number),
    ])


def progress_strip(rect, text):
    """The strip's root under the interface canvas. rect and text are the scene's makers of
    rectangles and texts (main_scene). Hidden until a level loads; its own canvas draws it over
    the play screen, and over the win popup once the level is won."""
    top = (0.5, 1)
    nodes = [_node(i, rect, text) for i in range(NODES)]
    track = obj("Track", components=[
        rect((0.5, 0.5), (0.5, 0.5), ((NODES - 1) * NODE_SPACING, 14)),
        {"type": "Image", "color": "#e0b48c", "raycastTarget": False}])
    return obj("LevelProgress", active=False, components=[
        rect(top, top, (800, 140), (0, -260)),
        {"type": "Canvas", "overrideSorting": True, "sortingLayerName": "default",
         "sortingOrder": 500},
        {"type": "LevelProgress", "progressItems": [f"{PATH}/Level{i + 1}" for i in range(NODES)],
         **_frames()},
    ], children=[track] + nodes)
