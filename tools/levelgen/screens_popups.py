"""The popups of the game scene: the win and lose popups that a finished level opens, the rate
popup, the video-check popup and the card after the last level. main_scene.py places them in the interface canvas.

Drawing order: every popup has a canvas of its own in the sorting layer "Popup", above the play
screen and the progress strip (which draw in the layers before it). Back to front:

    WinPopup, LosePopup      Popup / 1  (the strip moves to Popup / 2 when a level is won, so it
                                         draws over the win popup)
    PanelPopup               Popup / 3  the dimming panel behind the two small popups
    RatePopup, LoadingAds,   Popup / 4
    EndingCard
    FadeScreen               Popup / 10 the screen-change fade, over every popup
    ProgressNotice           Popup / 20 the banner saying progress cannot be saved, over all

The win and lose popups are one board with a window: the finished level shrinks to half its
size into that window (GameController's level parent is levelPlay, the world point
LevelShowPoint is rootShowLevel), and the board hides the rest of it.
"""

import screens_cross
import ui_parts as ui
from scene_objects import obj

POPUP_LAYER = "Popup"
ORDER_RESULT_POPUP = 1
ORDER_DIMMING_PANEL = 3
ORDER_SMALL_POPUP = 4
ORDER_FADE = 10
ORDER_NOTICE = 20

# The board is 1000 x 1840 canvas units, centred; its window (content/art/popup_frame.svg)
# is 560 x 980 around the canvas centre, where the level shrunk to half its size shows.
BOARD_SIZE = (1000, 1840)
LEVEL_SHOW_POINT = (0, 0)  # world units: the window's centre is the screen's centre

CAPTION_SIZE = 72
CAPTION_AT = (0, 565)  # between the progress strip and the window
PICTURE_AT = (0, 830)

# Clear of the banner's strip along the bottom of the screen (screens_cross.BANNER).
BUTTON_ROW_Y = -565
SHARE_Y = -735
DISPLAY_TWEEN = "Display"
POP_SECONDS = 0.35

# Celebration confetti: world emitters at the window's top corners and its bottom edge, drawn
# above every sprite of a level.
ORDER_CELEBRATION = 20
CONFETTI = [
    ("Left", (-2.0, 3.8), -60, "#ffc93c"),
    ("Right", (2.0, 3.8), -120, "#ff7b54"),
    ("Middle", (0.0, -3.7), 90, "#5cc05f"),
]

WIN_PICTURES = ["caption_trophy", "caption_stars", "caption_medal"]
LOSE_PICTURES = ["caption_cloud", "caption_bandage"]


# Every text of a popup is set in the display face, so that a popup reads in one family.


INK = ui.CAPTION_INK  # the captions' dark brown on the cream board, about 10:1


def _canvas(order):
    return {"type": "Canvas", "overrideSorting": True, "sortingLayerName": POPUP_LAYER,
            "sortingOrder": order}


def _display_tween(delay):
    return {"type": "TweenComponent", "kind": "Scale", "endValue": [1, 1, 1],
            "duration": POP_SECONDS, "ease": "OutBack", "delay": delay, "id": DISPLAY_TWEEN,
            "playOnStart": False}


def _popped_button(name, art, at, calls, delay, size=160):
    # At scale zero until the popup's opening restarts its "Display" tween.
    return ui.button(name, art, (0.5, 0.5), at, calls, size=size, scale=[0, 0],
                     extra=[_display_tween(delay)])


def _caption(name, text):
    return ui.text(name, text, CAPTION_SIZE, (0.5, 0.5), CAPTION_AT, (960, 110),
                   color=INK, font="display")


def _result_popup(name, component, buttons, extra_fields, extra_children, pictures, caption,
                  under_board=()):
    root = f"Canvas/{name}"
    content = f"{root}/Content"
    fields = {"type": component, "container": content, "levelPlay": "LevelParent",
              "rootShowLevel": "LevelShowPoint", "tittleText": f"{content}/Caption",
              "buttonNext": f"{content}/Next",
              "listButton": [f"{content}/{b['name']}" for b in buttons],
              "tittleImage": f"{content}/Picture",
              "spriteTittleImage": [f"art/{p}" for p in pictures]}
    fields.update(extra_fields)
    board = obj("Board", components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), BOARD_SIZE),
        # Catches presses on the board, so that nothing of the level under it takes them.
        {"type": "Image", "sprite": "art/popup_frame", "raycastTarget": True}])
    picture = obj("Picture", components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (220, 170), PICTURE_AT),
        {"type": "Image", "sprite": f"art/{pictures[0]}", "raycastTarget": False}])
    return obj(name, active=False, components=[ui.full(), _canvas(ORDER_RESULT_POPUP), fields],
               children=[obj("Content", components=[
                   ui.full(), {"type": "CanvasGroup", "alpha": 0}],
                   children=list(under_board) + [board, picture, _caption("Caption", caption)]
                   + extra_children + buttons)])


def cross_ads(popup):
    """The popup's place for the cross-promotion card: on the board's margin left of the level's
    window, at a smaller size than elsewhere, since the margin is narrow."""
    return obj("CrossAds", scale=[0.7, 0.7, 1], components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (screens_cross.CARD, screens_cross.CARD), (-400, -160)),
        {"type": "CrossAdsEvent", "container": f"{popup}/Content/CrossAds/Place"}],
        children=[obj("Place", components=[
            ui.rect((0.5, 0.5), (0.5, 0.5), (screens_cross.CARD, screens_cross.CARD))])])


def win_popup():
    path = "Canvas/WinPopup"
    ui.button.path = path + "/Content"
    buttons = [
        _popped_button("Replay", "button_replay", (-280, BUTTON_ROW_Y),
                       [(path, "WinPopup", "OnClickReplayLevel")], 0.1),
        _popped_button("Next", "button_next", (0, BUTTON_ROW_Y),
                       [(path, "WinPopup", "OnClickNextLevel")], 0.0, size=210),
        _popped_button("Home", "button_home", (280, BUTTON_ROW_Y),
                       [(path, "WinPopup", "OnClickHome")], 0.2),
        _popped_button("Share", "button_share", (0, SHARE_Y),
                       [(path, "WinPopup", "OnClickShareButton")], 0.3, size=130),
    ]
    fx = {"fxWin": [f"WinFx/{name}" for name, _, _, _ in CONFETTI]}
    return _result_popup("WinPopup", "WinPopup", buttons, fx, [cross_ads(path)], WIN_PICTURES,
                         "Perfect!")


def _oops():
    # The parts content/anim/oops.json animates: Body, and the frames of Body/Face. Its
    # keyframes are in units of 100 canvas units, hence the skeleton's scale. The body stands
    # at scale zero until the "in" animation brings it.
    def face(name, active):
        return obj(name, active=active, components=[
            ui.rect((0, 0), (1, 1)),
            {"type": "Image", "sprite": f"art/oops_face_{name.lower()}", "raycastTarget": False}])
    return obj("Oops", scale=[100, 100, 1], components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (2.2, 2.2), (330, -390)),
        {"type": "SkeletonGraphic", "skeletonData": "anim/oops"}], children=[
        obj("Body", scale=[0, 0, 1], components=[
            ui.rect((0.5, 0.5), (0.5, 0.5), (2.2, 2.2)),
            {"type": "Image", "sprite": "art/oops_body", "raycastTarget": False}], children=[
            obj("Face", components=[ui.rect((0, 0), (1, 1))], children=[
                face("Surprised", False), face("Sad", True), face("Blink", False)])])])


def lose_popup():
    path = "Canvas/LosePopup"
    ui.button.path = path + "/Content"
    buttons = [
        _popped_button("Replay", "button_replay", (-280, BUTTON_ROW_Y),
                       [(path, "LosePopup", "OnClickReplayLevel")], 0.1),
        # Skips the level for a rewarded video.
        _popped_button("Next", "button_skip", (0, BUTTON_ROW_Y),
                       [(path, "LosePopup", "OnClickNextLevel")], 0.0, size=210),
        _popped_button("Home", "button_home", (280, BUTTON_ROW_Y),
                       [(path, "LosePopup", "OnClickHome")], 0.2),
    ]
    fields = {"oopsSkeleton": f"{path}/Content/Oops",
              "levelPicture": f"{path}/Content/LevelPicture"}
    # The level as it was when the hand lost, at the shrunk level's size and place (half the
    # screen, around its centre), seen through the board's window.
    picture = obj("LevelPicture", active=False, components=[
        ui.rect((0.25, 0.25), (0.75, 0.75)), {"type": "Image", "raycastTarget": False}])
    return _result_popup("LosePopup", "LosePopup", buttons, fields, [_oops(), cross_ads(path)],
                         LOSE_PICTURES, "Don't give up", under_board=[picture])


def celebration():
    """The win popup's confetti: world emitters, hidden until the level view has shrunk."""
    emitters = [obj(name, active=False, position=at, components=[{
        "type": "ParticleSystem", "sprite": "art/confetti", "sortingOrder": ORDER_CELEBRATION,
        "emissionRate": 24, "lifetime": 1.6, "startSpeed": 3.2, "direction": direction,
        "spread": 50, "startSize": 0.22, "endSize": 0.14, "startColor": color,
        "endColor": color + "00", "gravity": [0, -3.0], "maxParticles": 80}])
        for name, at, direction, color in CONFETTI]
    return obj("WinFx", children=emitters)


def level_show_point():
    """rootShowLevel of both popups: where the finished level's root moves as it shrinks."""
    return obj("LevelShowPoint", position=LEVEL_SHOW_POINT)


def _small_box(children):
    return obj("Box", scale=[0, 0], components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (900, 675)),
        {"type": "Image", "sprite": "art/panel", "raycastTarget": True}], children=children)


def rate_popup():
    path = "Canvas/RatePopup"
    box = f"{path}/Box"
    ui.button.path = box
    # A picture, not a row of five equal stars: those read as a rating to tap, and the rating
    # is given in the store the rate button opens.
    stars = [obj("Stars", components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (240, 120), (0, 30)),
        {"type": "Image", "sprite": "art/caption_stars", "raycastTarget": False}])]
    return obj("RatePopup", active=False,
               components=[ui.full(), _canvas(ORDER_SMALL_POPUP),
                           {"type": "RatePopup", "container": box}],
               children=[_small_box([
                   ui.text("Title", "Enjoying Tinderloft?", 64, (0.5, 0.5), (0, 150), (800, 90),
                           color=INK, font="display"),
                   *stars,
                   ui.text("Ask", "A rating helps us a lot!", 46, (0.5, 0.5), (0, -80),
                           (800, 70), color=INK, font="display"),
                   ui.button("Rate", "button_rate", (0.5, 0.5), (0, -220),
                             [(path, "RatePopup", "OnRateButtonClick")], size=150),
                   ui.button("Close", "button_close", (0.5, 0.5), (400, 280),
                             [(path, "RatePopup", "OnClose")], size=110),
               ])])


def loading_ads_popup():
    """The video-check popup: a press that asks for a rewarded video while none is ready opens
    it (ui/rate AskForRewardedVideo); its own close button closes it."""
    path = "Canvas/LoadingAdsPopup"
    box = f"{path}/Box"
    ui.button.path = box
    loading = obj("Loadding", children=[
        obj("Ring", components=[ui.rect((0.5, 0.5), (0.5, 0.5), (160, 160), (0, 40)),
                                {"type": "Image", "sprite": "art/loading_ring",
                                 "raycastTarget": False}]),
        ui.text("Text", "Loading video...", 56, (0.5, 0.5), (0, -120), (800, 80),
                color=INK, font="display")],
        components=[ui.full()])
    no_video = obj("Novideo", active=False, components=[ui.full()], children=[
        ui.text("Text", "No video available right now", 52, (0.5, 0.5), (0, 40), (820, 80),
                color=INK, font="display"),
        ui.text("Later", "Please try again later", 44, (0.5, 0.5), (0, -60), (800, 70),
                color=INK, font="display")])
    # Open means shown at full size: this popup has no pop-in of its own.
    box_object = _small_box([loading, no_video, ui.button(
        "Close", "button_close", (0.5, 0.5), (400, 280),
        [(path, "LoadingAdsPopup", "OnClose")], size=110)])
    box_object.pop("transform")
    return obj("LoadingAdsPopup", active=False,
               components=[ui.full(), _canvas(ORDER_SMALL_POPUP),
                           {"type": "LoadingAdsPopup", "Loadding": f"{box}/Loadding",
                            "Novideo": f"{box}/Novideo"}],
               children=[box_object])


def progress_notice():
    """The banner a start shows for a few seconds when the settings store cannot keep progress
    (ui/notice ProgressNotice). Below the play screen's top buttons, and it catches no touch:
    play goes on under it."""
    path = "Canvas/ProgressNotice"
    banner = obj("Banner", active=False, components=[
        ui.rect((0.5, 1), (0.5, 1), (940, 230), (0, -300)),
        {"type": "CanvasGroup", "blocksRaycasts": False},
        {"type": "Image", "sprite": "art/panel", "raycastTarget": False}], children=[
        ui.text("Title", "Progress can't be saved", 58, (0.5, 0.5), (0, 38), (860, 80),
                color=INK, font="display"),
        ui.text("Text", "Wins on this device will not be kept", 42, (0.5, 0.5), (0, -42),
                (860, 60), color=INK)])
    return obj("ProgressNotice", components=[
        ui.full(), _canvas(ORDER_NOTICE),
        {"type": "ProgressNotice", "Banner": f"{path}/Banner"}], children=[banner])


def ending_card():
    """The card over the level list after the last level was won (ui/popups EndingCard): its own
    dim backdrop takes the presses meant for the list until its button closes it."""
    path = "Canvas/EndingCard"
    box = f"{path}/Box"
    ui.button.path = box
    card = obj("Box", scale=[0, 0], components=[
        ui.rect((0.5, 0.5), (0.5, 0.5), (900, 1000)),
        {"type": "Image", "sprite": "art/panel", "raycastTarget": True}], children=[
        obj("Picture", components=[
            ui.rect((0.5, 0.5), (0.5, 0.5), (260, 260), (0, 290)),
            {"type": "Image", "sprite": "art/caption_trophy", "preserveAspect": True,
             "raycastTarget": False}]),
        ui.text("Title", "Every level won!", 72, (0.5, 0.5), (0, 80), (820, 100),
                color=INK, font="display"),
        ui.text("Line", "All 270 of them. Level 1 is next:", 40, (0.5, 0.5), (0, -40),
                (820, 70), color=INK),
        ui.text("Line2", "play them again, or pick any in the list.", 40, (0.5, 0.5),
                (0, -100), (820, 70), color=INK),
        ui.button("Continue", "button_next", (0.5, 0.5), (0, -300),
                  [(path, "EndingCard", "OnClose")], size=180),
    ])
    return obj("EndingCard", active=False,
               components=[ui.full(), _canvas(ORDER_SMALL_POPUP),
                           {"type": "EndingCard", "container": box}],
               children=[ui.full_image("Backdrop", "#000000bf", catches=True), card])


def dimming_canvas():
    """The canvas component that draws UIController's dimming panel over the win popup."""
    return _canvas(ORDER_DIMMING_PANEL)


def fade_canvas():
    """The canvas component that draws the screen-change fade over every popup."""
    return _canvas(ORDER_FADE)


def rate_controller():
    return obj("RateController", components=[
        {"type": "RateController", "ratePopup": "Canvas/RatePopup"}])
