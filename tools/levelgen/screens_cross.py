"""The cross-promotion card's templates: the card itself (content/CrossAds.json), which the
cross-promotion manager moves into the place each screen keeps for it, and the canvas it waits
under until its first show (content/CanvasTemplate.json)."""

import ui_parts
from scene_objects import obj

CARD_PATH = "CrossAds"
CANVAS_PATH = "CanvasTemplate"

# Canvas units before the bridge's scaling: every place of the card is scaled by 1.5 (the
# 1080-wide reference against the 720 the card is drawn for), so the card shows 280 wide, one
# cell of the level list's grid.
CARD = 186
FRAME = 140  # the video frame, square like the promotion videos
NAME_INK = "#5a2e16"

# Canvas units of the banner's strip along the bottom of the screen (kAdBannerHeight of the
# ad screen): nothing that takes presses stands under it.
BANNER = 150


def _card():
    rect = ui_parts.rect
    return obj("CrossAds", components=[
        rect((0.5, 0.5), (0.5, 0.5), (CARD, CARD)),
        {"type": "Image", "sprite": "art/panel"},
        {"type": "Button", "onClick": [
            {"target": ".", "component": "CrossAdsPrefab", "method": "ClickCross"}]},
        {"type": "CrossAdsPrefab", "farther": ".", "txtShowName": "Name", "tv": "Tv",
         "obcrossinstall": "Install", "poster": "Poster"},
    ], children=[
        # Our own picture in the frame's place, under it: what the card shows while it has no
        # video (no list, offline, a download or a video that failed).
        obj("Poster", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (FRAME, FRAME), (0, 12)),
            {"type": "Image", "sprite": "art/cross_poster", "raycastTarget": False}]),
        # Hidden until the reveal: the manager shows it with the video playing in it.
        obj("Tv", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (FRAME, FRAME), (0, 12)),
            {"type": "Image", "raycastTarget": False},
            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}]),
        obj("Install", active=False, components=[
            rect((1, 1), (1, 1), (64, 32), (-26, -14)),
            {"type": "Image", "color": "#3fa34d", "raycastTarget": False},
        ], children=[
            ui_parts.text("Caption", "PLAY", 20, (0.5, 0.5), (0, 0), (64, 32))]),
        ui_parts.text("Name", "", 22, (0.5, 0), (0, 18), (CARD - 12, 32), color=NAME_INK,
                      font="display"),
    ])


def _canvas():
    return obj("CanvasTemplate", components=[
        ui_parts.full(),
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 5},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ])


def templates():
    """(resource path, template) of the card and its canvas."""
    return [(CARD_PATH, _card()), (CANVAS_PATH, _canvas())]
