"""The game scene, content/Main.json: cameras, the level parents, the long-lived controllers,
the sound manager and the interface canvas."""

import layers
from scene_objects import obj, sprite

CAPTURE_OFFSET = (100, 0)  # the capture copy stands far outside the main camera's view
VIEW_SIZE = 8  # half the view's height in world units: 16 x 9 at 9:16


def _rect(anchor_min, anchor_max, size=(0, 0), at=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "sizeDelta": list(size), "anchoredPosition": list(at), "pivot": list(pivot)}


def _full():
    return _rect((0, 0), (1, 1))


def _text(name, text, size, anchor, at, box=(900, 140), active=True):
    return obj(name, active=active, components=[
        _rect(anchor, anchor, box, at),
        {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
         "color": "#ffffff"}])


def _button(name, art, anchor, at, calls=(), size=150):
    return obj(name, components=[
        _rect(anchor, anchor, (size, size), at),
        {"type": "Image", "sprite": "art/" + art, "preserveAspect": True},
        {"type": "Button", "targetGraphic": f"{_button.path}/{name}",
         "onClick": [{"target": t, "component": c, "method": m} for t, c, m in calls]}])


def _canvas():
    _button.path = "Canvas/Title"
    title = obj("Title", components=[
        _full(),
        {"type": "TitleScreen", "hideOnPlay": ["Canvas/Title"], "showOnPlay": ["Canvas/GamePlay"]},
    ], children=[
        obj("Backdrop", components=[_full(), {"type": "Image", "sprite": "art/background"}]),
        _text("Name", "Tinderloft", 150, (0.5, 0.7), (0, 0), (1000, 220)),
        # Play opens the level in play (the stored progress, level 1 on a first run).
        _button("Play", "button_play", (0.5, 0.4), (0, 0), [
            ("Canvas/Title", "TitleScreen", "OnClickPlay"),
            ("GameController", "GameController", "RePlayOnLose")], size=260),
    ])
    _button.path = "Canvas/GamePlay"
    top = (0.5, 1)
    game_play = obj("GamePlay", active=False, components=[
        _full(),
        {"type": "GamePlay", "levelName": "Canvas/GamePlay/LevelName",
         "btnBack": "Canvas/GamePlay/Back", "btnHint": "Canvas/GamePlay/Hint",
         "btnSkip": "Canvas/GamePlay/Skip"},
    ], children=[
        _text("LevelName", "LEVEL 1", 80, top, (0, -110), (600, 120)),
        _button("Back", "button_back", (0, 1), (110, -110)),
        _button("Hint", "button_hint", (1, 1), (-280, -110)),
        _button("Skip", "button_skip", (1, 1), (-110, -110)),
    ])

    def popup(name, caption, component):
        return obj(name, active=False, components=[_full(), {"type": component}], children=[
            obj("Panel", components=[_rect((0.5, 0.5), (0.5, 0.5), (900, 675)),
                                     {"type": "Image", "sprite": "art/panel"}]),
            _text("Caption", caption, 110, (0.5, 0.5), (0, 120)),
        ])

    progress = obj("LevelProgress", components=[
        _rect(top, top, (800, 120), (0, -260)), {"type": "LevelProgress"}])
    return obj("Canvas", components=[
        _full(),  # the canvas's own rectangle, which the children anchor to
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], children=[title, game_play, progress, popup("WinPopup", "Well done!", "WinPopup"),
                 popup("LosePopup", "Oops!", "LosePopup")])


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
        "nextPageLevel": "sound/next_page_level",
    }], children=[obj("Effects", components=[{"type": "AudioSource"}]),
                  obj("Music", components=[{"type": "AudioSource", "loop": True}])])


def build():
    everything = 0xFFFFFFFF
    roots = [
        obj("Main Camera", position=(0, 0, -10), components=[
            {"type": "Camera", "orthographicSize": VIEW_SIZE, "depth": 0,
             "cullingMask": everything & ~layers.bit(layers.CAPTURE),
             "backgroundColor": "#ffb88c"}]),
        # Draws the capture copy for the share picture; the picture code turns it on.
        obj("Capture Camera", position=(CAPTURE_OFFSET[0], CAPTURE_OFFSET[1], -10), components=[
            {"type": "Camera", "enabled": False, "orthographicSize": VIEW_SIZE, "depth": -1,
             "backgroundColor": "#ffb88c"}]),
        obj("LevelParent"),
        obj("CaptureParent", position=CAPTURE_OFFSET, layer=layers.CAPTURE),
        obj("GameController", components=[
            {"type": "GameController", "levelParent": "LevelParent",
             "captureParent": "CaptureParent", "canvasScaler": "Canvas",
             "unlockAllLevel": False},
            {"type": "UIController", "gamePlay": "Canvas/GamePlay", "winPopup": "Canvas/WinPopup",
             "losePopup": "Canvas/LosePopup", "hintObj": "Canvas/GamePlay/Hint",
             "levelProgress": "Canvas/LevelProgress", "impact": "Impact"}]),
        obj("SpecialGameController", components=[{"type": "SpecialGameController"}]),
        obj("Bridge", components=[{"type": "Bridge"}]),
        _sound_manager(),
        obj("Impact", active=False, scale=[0.8, 0.8],
            components=[sprite("star", layers.ORDER_EFFECT + 1, "#fff2a8")]),
        _canvas(),
    ]
    return {"roots": roots}
