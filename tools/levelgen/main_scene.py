"""The game scene, content/Main.json: cameras, the level parents, the long-lived controllers,
the sound manager and the interface canvas."""

import layers
import screens_cross
import screens_list_level
import screens_popups
import screens_progress
from scene_objects import obj, sprite
from ui_parts import CAPTION_INK
from ui_parts import button as _button, full as _full, full_image as _full_image
from ui_parts import rect as _rect, text as _text

CAPTURE_OFFSET = (100, 0)  # the capture copy stands far outside the main camera's view
VIEW_SIZE = 8  # half the view's height in world units: 16 x 9 at 9:16
LEVEL_SIZE = (9, 16)  # the rectangle every level is laid out on, in its own units


def _pop_tween(tween_id, to, seconds, ease):
    # Both end well within the home screen's 0.5 s guard on the settings button.
    return {"type": "TweenComponent", "kind": "Scale", "endValue": [to, to, 1],
            "duration": seconds, "ease": ease, "id": tween_id, "playOnStart": False}


def _home():
    _button.path = "Canvas/Home"
    home = "Canvas/Home"
    corner = (0, 0)
    return obj("Home", components=[
        _full(),
        {"type": "Home", "listSettingButton": [home + "/Sound"], "soundImage": home + "/Sound",
         "soundEnableSprite": "art/button_sound_on", "soundDisableSprite": "art/button_sound_off"},
    ], children=[
        obj("Backdrop", components=[_full(), {"type": "Image", "sprite": "art/background"}]),
        obj("Name", components=[_rect((0.5, 0.7), (0.5, 0.7), (900, 330)),
                                {"type": "Image", "sprite": "art/logo", "preserveAspect": True,
                                 "raycastTarget": False}]),
        # Play and Settings sound their own clips at the press, so they do not bounce.
        _button("Play", "button_play", (0.5, 0.4), (0, 0), [(home, "Home", "OnClickBtnPlay")],
                size=260, bounce=False),
        _button("Levels", "panel", (0.5, 0.25), (0, 0), [(home, "Home", "OnClickSelectLevel")],
                size=(420, 150), keep_aspect=False, children=[
                    _text("Caption", "LEVELS", 70, (0.5, 0.5), (0, -8), (400, 120),
                          color="#8a4b2a", font="display")]),
        # The level editor (ui/editor/): build a room, play it, share it.
        _button("Editor", "panel", (0.5, 0.15), (0, 0),
                [("Canvas/Editor", "RoomEditor", "OnClickOpenFromHome")],
                size=(420, 150), keep_aspect=False, children=[
                    _text("Caption", "EDITOR", 70, (0.5, 0.5), (0, -8), (400, 120),
                          color="#8a4b2a", font="display")]),
        # The cross-promotion card's place, above the banner.
        obj("CrossAds", components=[
            _rect((1, 0), (1, 0), (screens_cross.CARD, screens_cross.CARD), (-170, 330)),
            {"type": "CrossAdsEvent", "container": home + "/CrossAds"}]),
        _button("Settings", "button_settings", corner, (130, 130 + screens_cross.BANNER),
                [(home, "Home", "OnSettingButtonClick")], bounce=False),
        # The settings group: it pops out above the settings button.
        _button("Sound", "button_sound_on", corner, (130, 310 + screens_cross.BANNER),
                [(home, "Home", "OnSoundButtonClick")], scale=[0, 0],
                extra=[_pop_tween("Out", 1, 0.3, "OutBack"), _pop_tween("In", 0, 0.2, "InBack")]),
    ])


# The play screen's header: the back button on the left, hint and skip on the right, and the
# level's name in the space between them, so that no number up to "LEVEL 270" reaches a
# button on any screen from 3:4 to 9:19.5 (the narrowest leaves the least room).
HEADER_BUTTON = 150
HEADER_LEFT_END = 110 + HEADER_BUTTON / 2  # the back button's right edge from the left
HEADER_RIGHT_END = 280 + HEADER_BUTTON / 2  # the hint button's left edge from the right
HEADER_GAP = 16  # kept clear beside each button
LEVEL_NAME_SIZE = 64
# The cream plate under the name: caption ink on cream reads at 10:1 whatever the level's
# background is (the night sky, the candy room). As wide as "LEVEL 270" needs, and no wider
# than the room between the buttons on 9:19.5.
NAME_PLATE = (368, 108)


def _name_centre():
    left, right = HEADER_LEFT_END + HEADER_GAP, HEADER_RIGHT_END + HEADER_GAP
    return ((left - right) / 2, -110)


def _name_plate():
    return obj("NamePlate", components=[
        _rect((0.5, 1), (0.5, 1), NAME_PLATE, _name_centre()),
        {"type": "Image", "sprite": "art/header_plate", "raycastTarget": False}])


def _level_name():
    left, right = HEADER_LEFT_END + HEADER_GAP, HEADER_RIGHT_END + HEADER_GAP
    name = _text("LevelName", "LEVEL 1", LEVEL_NAME_SIZE, (0, 1), (0, 0), color=CAPTION_INK,
                 font="display")
    name["components"][0] = _rect((0, 1), (1, 1), (-(left + right), 120),
                                  _name_centre())
    # One line always: a wrapped number would stand over the progress strip.
    name["components"][1]["wrap"] = False
    return name


def _canvas():
    _button.path = "Canvas/GamePlay"
    top = (0.5, 1)
    play = "Canvas/GamePlay"
    game_play = obj("GamePlay", active=False, components=[
        _full(),
        {"type": "GamePlay", "levelName": play + "/LevelName", "btnBack": play + "/Back",
         "btnHint": play + "/Hint", "btnSkip": play + "/Skip"},
    ], children=[
        _name_plate(),
        _level_name(),
        _button("Back", "button_back", (0, 1), (110, -110),
                [(play, "GamePlay", "OnClickSelectLevel")]),
        _button("Hint", "button_hint", (1, 1), (-280, -110),
                [(play, "GamePlay", "OnClickWatchHintVideo")]),
        _button("Skip", "button_skip", (1, 1), (-110, -110),
                [(play, "GamePlay", "OnClickSkipLevel")]),
    ])

    progress = screens_progress.progress_strip(_rect, _text)
    # Shown with the banner; its height follows the banner's.
    white_bottom = _full_image("WhiteBottom", "#ffffff", active=False,
                               rect=_rect((0, 0), (1, 0), (0, 150), pivot=(0.5, 0)))
    return obj("Canvas", components=[
        _full(),  # the canvas's own rectangle, which the children anchor to
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], children=[
        _home(), screens_list_level.screen(), game_play, progress,
        # The editor builds its bars and palette itself; it draws the room under the level
        # parent, where the room will stand when played.
        obj("Editor", active=False, components=[
            _full(), {"type": "RoomEditor", "levelParent": "LevelParent"}]),
        screens_popups.win_popup(),
        screens_popups.lose_popup(),
        # Dims the screen behind the small popups and catches the presses meant for it.
        _with(_full_image("PanelPopup", "#00000000", active=False, catches=True),
              screens_popups.dimming_canvas()),
        screens_popups.rate_popup(), screens_popups.loading_ads_popup(),
        screens_popups.ending_card(),
        white_bottom,
        # On top of everything; presses go through it, so a second screen change may start
        # while one fades.
        _with(_full_image("FadeScreen", "#00000000", active=False), screens_popups.fade_canvas()),
        screens_popups.progress_notice(),
    ])


def _with(o, component):
    o["components"].append(component)
    return o


def _capture_canvas():
    """The capture layer: framing that only the capture camera sees, shown while the share
    picture is taken. Nothing on it catches the pointer, though it spans the whole screen."""
    band = (0.5, 0)
    return obj("CaptureCanvas", active=False, layer=layers.CAPTURE, components=[
        _full(),
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Capture Camera",
         "planeDistance": 5, "sortingOrder": 100},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], children=[
        _full_image("Band", "#00000080", rect=_rect(band, band, (1080, 260), (0, 130))),
        _text("Name", "TINDERLOFT", 110, band, (0, 165), (1000, 130)),
        _text("Dare", "Solved it! Can you?", 56, band, (0, 70), (1000, 80), color="#ffe9a8"),
    ])


def _sound_manager():
    def clips(folder, names):
        return [f"{folder}/{n}" for n in names]
    return obj("SoundManager", components=[{
        "type": "SoundManager",
        "listMusicGamePlay": clips("music", ["gameplay_1", "gameplay_2", "gameplay_3"]),
        "listMusicMainMenu": clips("music", ["menu_1", "menu_2", "menu_3"]),
        "listMusicSelectLevel": clips("music", ["select_1", "select_2", "select_3"]),
        "listDialogWin": clips("sound", ["win_great", "win_awesome", "win_well_done", "win_yes"]),
        "listDialogLose": clips("sound", ["lose_oops", "lose_oh_no", "lose_try_again"]),
        "listRollback": clips("sound", ["rollback_1", "rollback_2", "rollback_3"]),
        "audioSource": "SoundManager/Effects", "backgroundSound": "SoundManager/Music",
        "choiceLevel": "sound/choice_level", "hintButton": "sound/hint",
        "trueSound": "sound/true", "soundFail": "sound/sound_fail",
        "settingButton": "sound/setting_button", "mainButton": "sound/click",
        "playButton": "sound/play_button", "slide": "sound/slide",
        "touchFailer": "sound/touch_failer", "touchTrap": "sound/touch_trap",
        "nextPageLevel": "sound/next_page_level", "lockedLevel": "sound/locked_level",
    }], children=[obj("Effects", components=[{"type": "AudioSource"}]),
                  obj("Music", components=[{"type": "AudioSource", "loop": True}])])


def build():
    everything = 0xFFFFFFFF
    roots = [
        # First, so that the layers are known before anything draws. The progress strip draws
        # over play in "default" and with the win popup in "Popup".
        obj("SortingLayers", components=[
            {"type": "SortingLayerSettings", "layers": ["Default", "default", "Popup"]}]),
        # Frames the level below the progress strip and above the banner.
        obj("Main Camera", position=(0, 0, -10), components=[
            {"type": "Camera", "orthographicSize": VIEW_SIZE, "depth": 0,
             "cullingMask": everything & ~layers.bit(layers.CAPTURE),
             "backgroundColor": "#ffb88c"},
            {"type": "PlayAreaCamera", "header": "Canvas/LevelProgress",
             "footer": "Canvas/WhiteBottom", "levelParent": "LevelParent",
             "levelSize": list(LEVEL_SIZE)}]),
        # Draws the capture copy for the share picture; the picture code turns it on.
        obj("Capture Camera", position=(CAPTURE_OFFSET[0], CAPTURE_OFFSET[1], -10), components=[
            {"type": "Camera", "enabled": False, "orthographicSize": VIEW_SIZE, "depth": -1,
             "backgroundColor": "#ffb88c"},
            {"type": "ImageCapturing", "captureCamera": "Capture Camera"}]),
        # Levels shrink on screens narrower than 9:16; the capture copy with them.
        obj("LevelParent", components=[{"type": "ScaleLevelPlay"}]),
        obj("CaptureParent", position=CAPTURE_OFFSET, layer=layers.CAPTURE,
            components=[{"type": "ScaleLevelPlay"}]),
        obj("GameController", components=[
            {"type": "GameController", "levelParent": "LevelParent",
             "captureParent": "CaptureParent", "canvasScaler": "Canvas",
             "imageCapturing": "Capture Camera", "unlockAllLevel": False},
            # After GameController: its start takes the level in play, which the screen
            # controller's start then reads to choose the first screen.
            {"type": "UIController", "home": "Canvas/Home", "listLevel": "Canvas/ListLevel",
             "gamePlay": "Canvas/GamePlay",
             "winPopup": "Canvas/WinPopup", "losePopup": "Canvas/LosePopup",
             "hintObj": "Canvas/GamePlay/Hint", "levelProgress": "Canvas/LevelProgress",
             "impact": "Impact", "panelPopup": "Canvas/PanelPopup",
             "whiteBottomImage": "Canvas/WhiteBottom", "fadeScreen": "Canvas/FadeScreen",
             "loadingAdsPopup": "Canvas/LoadingAdsPopup", "endingCard": "Canvas/EndingCard",
             "crossAdsHome": "Canvas/Home/CrossAds",
             "crossAdsWinPopup": "Canvas/WinPopup/Content/CrossAds",
             "crossAdsLosePopup": "Canvas/LosePopup/Content/CrossAds",
             "captureCanvas": "CaptureCanvas"}]),
        obj("SpecialGameController", components=[{"type": "SpecialGameController"}]),
        obj("Bridge", components=[{"type": "Bridge"}]),
        # The local ad network's behaviour: every load fills, half a second after it is asked.
        obj("ShowAds", components=[{"type": "ShowAds", "adFillRate": 1, "adLoadDelay": 0.5,
                                    "adFailureReason": "No fill", "adVideo": "video/ad"}]),
        # Before the canvas: its start makes the card the screens' starts show.
        obj("CrossInstall", components=[{"type": "CrossInstall"}]),
        obj("ServiceControl", components=[{"type": "ServiceControl"}]),
        screens_popups.rate_controller(),
        _sound_manager(),
        obj("Impact", active=False, scale=[0.8, 0.8],
            components=[sprite("star", layers.ORDER_EFFECT + 1, "#fff2a8")]),
        screens_popups.level_show_point(),
        screens_popups.celebration(),
        _canvas(),
        _capture_canvas(),
    ]
    return {"roots": roots}
