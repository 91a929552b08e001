"""The level list: its screen in the game scene, and the templates it fills its grid with
(content/ListLevel/*.json): one button per level, the filler cell and the cross-promotion card."""

import screens_cross
import ui_parts
from scene_objects import obj

SCREEN = "Canvas/ListLevel"
CONTAINER = SCREEN + "/Container"
SCROLL = CONTAINER + "/Scroll"

CELL = 280  # a cell of the grid, canvas units; the button art is drawn at this size
COLUMNS = 3
GRID_WIDTH = 1080  # three cells and their gaps, centred on wider screens
TITLE_BAR = 240  # canvas units above the scroll view: the back button and the title
# Under the scroll view: the banner's strip and a little room, so that the last row and the
# card after it scroll fully clear of the banner.
ROOM_ABOVE_BANNER = 40


def _bottom_margin():
    return screens_cross.BANNER + ROOM_ABOVE_BANNER

NUMBER_COLOR = "#3a1a0c"  # at least 9.9:1 against every button face
TITLE_COLOR = "#6b2f12"  # at least 6.9:1 against the backdrop's wall

ITEM_PATH = "ListLevel/ItemLevel"
FILLER_PATH = "ListLevel/ItemLevelFake"
CARD_PATH = "ListLevel/CrossAds"


def _calls(target, component, method):
    return [{"target": target, "component": component, "method": method}]


def _icon(name, art, active):
    return obj(name, active=active, components=[
        ui_parts.rect((0.5, 0.5), (0.5, 0.5), (84, 84), (0, -72)),
        {"type": "Image", "sprite": "art/" + art, "preserveAspect": True,
         "raycastTarget": False}])


def _item_level():
    # A fresh button looks locked until the list applies the stored progress to it.
    return obj("ItemLevel", components=[
        ui_parts.rect((0.5, 0.5), (0.5, 0.5), (CELL, CELL)),
        {"type": "ItemLevel", "button": "Container", "idText": "Container/Number",
         "bgImage": "Container", "bgImagePass": "art/item_passed",
         "bgImageLock": "art/item_locked", "bgImageProcessing": "art/item_frontier",
         "iconProcessing": "Container/Playing", "iconPassing": "Container/Passed",
         "iconLock": "Container/Locked", "container": "Container"},
    ], children=[
        # The button lives in the content, so that a button outside the visible band costs
        # nothing per frame while its content is hidden. It sounds its own choice clip, so it
        # does not bounce through BaseButton.
        obj("Container", components=[
            ui_parts.full(), {"type": "Image", "sprite": "art/item_locked"},
            {"type": "Button", "targetGraphic": "Container",
             "onClick": _calls(".", "ItemLevel", "OnLevelButtonClick")}], children=[
            obj("Number", components=[
                ui_parts.rect((0.5, 0.5), (0.5, 0.5), (240, 130), (0, 30)),
                {"type": "Text", "text": "", "fontSize": 100, "alignment": "MiddleCenter",
                 "color": NUMBER_COLOR, "raycastTarget": False, "font": "display"}]),
            _icon("Playing", "icon_playing", False),
            _icon("Passed", "icon_check", False),
            # A locked level's button is disabled; the whole cell still answers a tap (a shake
            # and a short sound) through this clear layer, shown with the lock.
            obj("Locked", components=[
                ui_parts.full(), {"type": "Image", "color": [1, 1, 1, 0]},
                {"type": "Button", "onClick": _calls(".", "ItemLevel", "OnLockedLevelClick")},
            ], children=[_icon("Icon", "icon_lock", True)]),
        ]),
    ])


def _filler():
    return obj("ItemLevelFake", components=[
        ui_parts.rect((0.5, 0.5), (0.5, 0.5), (CELL, CELL))])


def _cross_ads_card():
    # The cell that ends the grid holds the place of the cross-promotion card.
    return obj("CrossAds", components=[
        ui_parts.rect((0.5, 0.5), (0.5, 0.5), (CELL, CELL)),
        {"type": "CrossAdsEvent", "container": "Place"}],
        children=[cross_place()])


def cross_place(at=(0, 0), anchor=(0.5, 0.5)):
    """A place for the cross-promotion card: the card's own size before the bridge scales it."""
    return obj("Place", components=[
        ui_parts.rect(anchor, anchor, (screens_cross.CARD, screens_cross.CARD), at)])


def templates():
    """(resource path, template) of every template the list instantiates."""
    return [(ITEM_PATH, _item_level()), (FILLER_PATH, _filler()), (CARD_PATH, _cross_ads_card())]


def _band_edge(name, anchor_y, at_y):
    # A marker on an edge of the scroll view, in the list's own space.
    return obj(name, components=[
        ui_parts.rect((0.5, anchor_y), (0.5, anchor_y), (0, 0), (0, at_y))])


def _scroll():
    gap = (GRID_WIDTH - COLUMNS * CELL) / (COLUMNS + 1)
    content = obj("Content", components=[
        ui_parts.rect((0.5, 1), (0.5, 1), (GRID_WIDTH, 0), pivot=(0.5, 1)),
        {"type": "GridLayoutGroup", "padding": [gap, gap, 30, 60], "cellSize": [CELL, CELL],
         "spacing": [gap, 40], "constraint": "FixedColumnCount", "constraintCount": COLUMNS},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ])
    # Transparent, but it catches the presses between the buttons, so they drag the list too.
    viewport = obj("Viewport", components=[
        ui_parts.full(), {"type": "RectMask2D"},
        {"type": "Image", "color": "#00000000"}], children=[content])
    height_lost = TITLE_BAR + _bottom_margin()
    return obj("Scroll", components=[
        ui_parts.rect((0, 0), (1, 1), (0, -height_lost),
                      (0, (_bottom_margin() - TITLE_BAR) / 2)),
        {"type": "ScrollView", "content": SCROLL + "/Viewport/Content",
         "viewport": SCROLL + "/Viewport", "horizontal": False, "vertical": True,
         "movementType": "Elastic",
         "onValueChanged": _calls(SCREEN, "ListLevel", "OnChangeValue"),
         "onBeginDrag": _calls(SCREEN, "ListLevel", "OnBeginDrag")},
    ], children=[viewport])


def screen():
    """The list's screen, a child of the canvas; hidden until it opens."""
    ui_parts.button.path = CONTAINER
    container = obj("Container", active=False, components=[ui_parts.full()], children=[
        obj("Backdrop", components=[ui_parts.full(),
                                    {"type": "Image", "sprite": "art/background"}]),
        _scroll(),
        ui_parts.text("Title", "LEVELS", 90, (0.5, 1), (0, -110), (600, 120),
                      color=TITLE_COLOR, font="display"),
        ui_parts.button("Back", "button_back", (0, 1), (110, -110),
                        [(SCREEN, "ListLevel", "OnClickBackToHome")]),
    ])
    return obj("ListLevel", components=[
        ui_parts.full(),
        {"type": "ListLevel", "scrollRect": SCROLL, "levelUIContainer": SCROLL + "/Viewport/Content",
         "itemLevelPrefab": ITEM_PATH, "itemLevelFakePrefab": FILLER_PATH,
         "crossAdsPrefab": CARD_PATH, "topPivot": SCREEN + "/TopPivot",
         "bottomPivot": SCREEN + "/BottomPivot", "container": CONTAINER},
    ], children=[
        container,
        _band_edge("TopPivot", 1, -TITLE_BAR),
        _band_edge("BottomPivot", 0, _bottom_margin()),
    ])
