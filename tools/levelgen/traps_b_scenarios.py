"""Scenario scripts that pin down the timings and limits of the arm watcher, the bombs, the
fist, the lamps and the smoke on the levels that carry them (tests/scenarios/traps/).

They are written by levelgen with the rest, so that a changed level changes them too. Moves of
the finger round a post are a quarter turn each; on lv47 the arm gains exactly one piece per
quarter turn round its left post (the first quarter makes none), which is how the counts below
are reached.
"""

import hand_rig
from traps_b import GADGETS

ARM_COLOR = [0.94902, 0.705882, 0.541176, 1]  # hand_rig.ARM_COLOR as the probe reads it
TOLERANCE = 0.002
QUARTER = 0.25  # seconds a quarter turn takes
SETTLE = 4  # frames for the hand to reach the finger after a quarter turn


def _start(number):
    return ({"fresh": True, "keys": {"FirstOpenKey": False, "CurrentLevelKey": number,
                                     "LastLevelKey": number}},
            [{"press": "Canvas/Home/Play"},
             {"expectLog": f"LevelLoaded_{number}", "within": 1}])


def _level(number, path, component=None, field=None):
    probe = {"object": f"LevelParent/lv{number}/{path}"}
    if component:
        probe["component"] = component
    probe["field"] = field
    return probe


def _watcher(field):
    return _level(47, hand_rig.ROPE, "ManagerLight", field)


def _arm_color():
    return _level(47, hand_rig.ROPE, "MeshRenderer", "color")


# Corners round lv47's left post (-1.6, -3.2), anticlockwise, one unit out from its centre.
LEFT_LOOP = [(-0.6, -4.2), (-0.6, -2.2), (-2.6, -2.2), (-2.6, -4.2)]


def _quarters(count, first=0):
    """count quarter turns round the left post, starting at its corner number first."""
    steps = []
    for k in range(first, first + count):
        steps += [{"move": {"level": list(LEFT_LOOP[k % 4])}, "seconds": QUARTER},
                  {"waitFrames": SETTLE}]
    return steps


def _to_left_post():
    return [{"wait": 0.3}, {"down": {"level": [0, -5.4]}},
            {"move": {"level": [-2.6, -4.2]}, "seconds": 0.6}, {"wait": 0.3}]


def arm_limit():
    data, steps = _start(47)
    steps += _to_left_post()
    # 71 corners: 70 pieces, the limit itself, untinted.
    steps += _quarters(71)
    steps += [{"expect": _watcher("chidSave"), "equals": 70},
              {"expect": _arm_color(), "near": ARM_COLOR, "tolerance": TOLERANCE,
               "note": "at the limit the arm keeps its colour"},
              {"expect": _watcher("chekGioiHan"), "equals": False}]
    steps += _quarters(1, 71)
    steps += [{"expect": _watcher("chidSave"), "equals": 71},
              {"expect": _arm_color(), "near": [1 / 30, 0, 0, 1], "tolerance": TOLERANCE,
               "note": "one piece over the limit: red 1/30, almost black"},
              {"expect": _watcher("chekGioiHan"), "equals": True},
              {"expect": _watcher("isMaxPoint"), "equals": True}]
    steps += _quarters(29, 72)
    steps += [{"expect": _watcher("chidSave"), "equals": 100},
              {"expect": _arm_color(), "near": [1, 0, 0, 1], "tolerance": TOLERANCE,
               "note": "the limit + 30: full red, not snapped yet"},
              {"expect": "level.BlockLv", "equals": False}]
    steps += _quarters(1, 101)
    steps += [{"expect": _watcher("chidSave"), "in": [1, 2], "within": 0.1,
               "note": "one more piece snaps the arm straight"},
              {"expect": _arm_color(), "near": ARM_COLOR, "tolerance": TOLERANCE,
               "note": "and gives it its colour back"},
              {"expect": _watcher("isMaxPoint"), "equals": False},
              {"expect": _watcher("gioihan"), "equals": 70},
              {"expect": _level(47, "Gadgets/Post1", "SpriteRenderer", "material"),
               "equals": "Normal", "note": "the pieces that went took their outline with them"},
              {"expect": "level.BlockLv", "equals": False, "note": "snapping is no loss"}]
    return {"note": "lv47: the arm watcher tints the arm past 70 pieces and snaps it past 100",
            "scene": "Main", "data": data, "steps": steps}


def arm_limit_raised():
    data, steps = _start(47)
    steps += _to_left_post()
    steps += [{"expect": _level(47, "Gadgets/Post1", "SpriteRenderer", "material"),
               "equals": "Normal"}]
    steps += _quarters(3)
    steps += [{"expect": _watcher("chidSave"), "equals": 2},
              {"expect": _level(47, "Gadgets/Post1", "SpriteRenderer", "material"),
               "equals": "Outline", "note": "the post the arm winds round is outlined"},
              {"expect": _watcher("gioihan"), "equals": 70,
               "note": "reaching it within the limit leaves the limit alone"}]
    steps += _quarters(73, 3)
    steps += [{"expect": _watcher("chidSave"), "equals": 75},
              {"expect": _watcher("chekGioiHan"), "equals": True}]
    # From the last corner (-2.6, -4.2) under and round the right post (1.6, -3.2).
    round_right = [(2.6, -4.2), (2.6, -2.2), (0.9, -2.0)]
    for p in round_right:
        steps += [{"move": {"level": list(p)}, "seconds": 0.6}, {"waitFrames": SETTLE}]
    steps += [{"expect": _watcher("gioihan"), "equals": 130,
               "note": "a new post reached over the limit raises it by 60"},
              {"expect": _level(47, "Gadgets/Post2", "SpriteRenderer", "material"),
               "equals": "Outline"},
              {"expect": _arm_color(), "near": ARM_COLOR, "tolerance": TOLERANCE,
               "note": "the count's next change finds it within the new limit"},
              {"expect": _watcher("chekGioiHan"), "equals": False}]
    for p in reversed([(-2.6, -4.2)] + round_right[:-1]):
        steps += [{"move": {"level": list(p)}, "seconds": 0.6}, {"waitFrames": SETTLE}]
    steps += [{"expect": _level(47, "Gadgets/Post2", "SpriteRenderer", "material"),
               "equals": "Normal", "within": 0.2, "note": "leaving the post takes its outline"},
              {"expect": _watcher("gioihan"), "equals": 70, "note": "and lowers the limit by 60"},
              {"expect": _watcher("chidSave"), "equals": 76,
               "note": "one piece more than before: the way back bends once more"},
              {"expect": _arm_color(), "near": [6 / 30, 0, 0, 1], "tolerance": TOLERANCE,
               "note": "76 pieces over the limit of 70 again"}]
    return {"note": "lv47: reaching a new post over the limit raises it; leaving it lowers it",
            "scene": "Main", "data": data, "steps": steps}


def bomb_chain():
    data, steps = _start(36)
    bombs = [f"{GADGETS}/Bomb1", f"{GADGETS}/Bomb2"]
    steps += [{"wait": 0.3}, {"down": {"level": [0, -5.4]}},
              # round the low shelf's open end, then up onto the left bomb
              {"move": {"level": [1.9, -3.6]}, "seconds": 0.6},
              {"move": {"level": [1.9, -1.8]}, "seconds": 0.5},
              {"move": {"level": [-1.35, 0.5]}, "seconds": 0.9},
              {"expect": _level(36, bombs[0], "BoomLv9", "Khoa"), "equals": True, "within": 0.5,
               "note": "the hand sets off the first bomb"},
              {"expect": _level(36, bombs[1], "BoomLv9", "Khoa"), "equals": True,
               "note": "which sets off the one it lists, the same frame"}]
    for b in bombs:
        steps.append({"expectShown": f"LevelParent/lv36/{b}/Blast"})
    steps.append({"wait": 0.25})
    for b in bombs:
        steps.append({"expect": _level(36, f"{b}/Effect", None, "localScale.0"), "in": [0.5, 2.5],
                      "note": "each explosion bursts out once, 0.1 s late, over 0.3 s"})
    steps.append({"wait": 0.3})
    for b in bombs:
        steps += [{"expect": _level(36, f"{b}/Effect", None, "localScale"), "equals": [0, 0, 0],
                   "note": "and is gone again: the second bomb's call back did not restart it"},
                  {"expect": _level(36, b, None, "alpha"), "near": 0, "tolerance": 0.001}]
    steps.append({"expectLog": "Fail 36", "within": 1})
    return {"note": "lv36: two bombs that list each other go off together, each once",
            "scene": "Main", "data": data, "steps": steps}


def fist_rearm():
    data, steps = _start(38)
    fist = f"{GADGETS}/Fist1"
    steps += [{"wait": 0.3}, {"down": {"level": [0, -5.4]}},
              {"move": {"level": [-2.0, 0.3]}, "seconds": 2.0},
              {"move": {"level": [-2.0, 1.4]}, "seconds": 0.4},
              {"expect": _level(38, fist, "tayDamlv10", "CheckVa"), "equals": True, "within": 0.3,
               "note": "the hand's edge in the trigger sets off the punch"},
              {"expect": _level(38, fist, "BoxCollider", "enabled"), "equals": False},
              {"expect": _level(38, f"{fist}/Glove", None, "position"), "near": [0.5, 2.4, 0],
               "tolerance": 0.05, "within": 0.12, "note": "out to its reach in 0.1 s"},
              {"wait": 0.05},
              {"expect": _level(38, fist, "tayDamlv10", "CheckVa"), "equals": True,
               "note": "still on its way back"},
              {"expect": _level(38, fist, "tayDamlv10", "CheckVa"), "equals": False,
               "within": 0.1, "note": "back at rest 0.2 s after the punch began"},
              {"expect": _level(38, fist, "BoxCollider", "enabled"), "equals": True,
               "note": "and armed again"},
              {"expect": _level(38, f"{fist}/Glove", None, "position"), "near": [-3.3, 2.4, 0],
               "tolerance": 0.01},
              {"expect": _level(38, fist, "tayDamlv10", "CheckVa"), "equals": True,
               "within": 0.05, "note": "the hand still in its trigger sets it off again"},
              {"expect": "level.BlockLv", "equals": False, "note": "the punch missed the hand"}]
    return {"note": "lv38: the fist punches and is armed again 0.2 s later",
            "scene": "Main", "data": data, "steps": steps}


def lamps_timing():
    data, steps = _start(42)
    zone = _level(42, f"{GADGETS}/Lamps1/Zone", "BoxCollider", "enabled")
    light = _level(42, f"{GADGETS}/Lamps1/Light", None, "alpha")
    steps += [{"expect": zone, "equals": True, "note": "the lamps start lit"},
              {"wait": 3.05},
              {"expect": light, "in": [0.5, 0.999], "note": "fading out since 3 s"},
              {"expect": zone, "equals": True, "note": "the zone still live"},
              {"expect": zone, "equals": False, "within": 0.2,
               "note": "off 0.2 s into the fade"},
              {"wait": 0.9},
              {"expect": light, "near": 0, "tolerance": 0.001, "note": "dark after 1 s"},
              {"wait": 2.15},
              {"expect": zone, "equals": False},
              {"expect": light, "in": [0.001, 0.5], "note": "fading in since 6.2 s"},
              {"expect": zone, "equals": True, "within": 0.2,
               "note": "live again 0.2 s into that fade"}]
    return {"note": "lv42: the lamps' zone switches 0.2 s into each fade (timeDelay 3)",
            "scene": "Main", "data": data, "steps": steps}


def smoke_timing():
    data, steps = _start(44)
    fire = _level(44, f"{GADGETS}/Smoke1/Fire", "BoxCollider", "enabled")
    steps += [{"expect": fire, "equals": True, "note": "the fire burns before the smoke comes"},
              {"wait": 4.05},
              {"expect": fire, "equals": True},
              {"expect": fire, "equals": False, "within": 0.2,
               "note": "the smoke comes at 4 s; 0.2 s later phase A puts the fire out"},
              {"expectHidden": f"LevelParent/lv44/{GADGETS}/Smoke1/Fire/Flames"},
              {"expectShown": f"LevelParent/lv44/{GADGETS}/Smoke1/Hiss"},
              {"wait": 2.9},
              {"expect": fire, "equals": False},
              {"expect": fire, "equals": True, "within": 0.35,
               "note": "3.2 s later the smoke goes and phase B lights it again"},
              {"expectShown": f"LevelParent/lv44/{GADGETS}/Smoke1/Fire/Flames"}]
    return {"note": "lv44: smoke with the defaults: phase A 0.2 s after it comes at 4 s",
            "scene": "Main", "data": data, "steps": steps}


def smoke_reversed():
    data, steps = _start(45)
    main = _level(45, f"{GADGETS}/Smoke1/Fire", "BoxCollider", "enabled")
    other = _level(45, f"{GADGETS}/Smoke1/Fire2", "BoxCollider", "enabled")
    steps += [{"expect": main, "equals": False}, {"expect": other, "equals": True},
              {"wait": 4.05},
              {"expect": main, "equals": False, "note": "not yet: the smoke is still coming"},
              {"expect": main, "equals": True, "within": 0.2,
               "note": "with DaoChieu the smoke coming on gives phase B: the main fire burns"},
              {"expect": other, "equals": False,
               "note": "and with reverse the listed fire goes out as the main one lights"},
              {"expectShown": f"LevelParent/lv45/{GADGETS}/Smoke1/Fire/Flames"},
              {"expectHidden": f"LevelParent/lv45/{GADGETS}/Smoke1/Fire2/Flames"},
              {"wait": 3.0},
              {"expect": main, "equals": False, "within": 0.3,
               "note": "the smoke going gives phase A"},
              {"expect": other, "equals": True}]
    return {"note": "lv45: smoke with DaoChieu and reverse", "scene": "Main", "data": data,
            "steps": steps}


def scripts():
    """(file stem, script) of every scenario here."""
    return [("arm_limit", arm_limit()), ("arm_limit_raised", arm_limit_raised()),
            ("bomb_chain", bomb_chain()), ("fist_rearm", fist_rearm()),
            ("lamps_timing", lamps_timing()), ("smoke_timing", smoke_timing()),
            ("smoke_reversed", smoke_reversed())]
