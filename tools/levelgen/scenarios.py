"""The scenario scripts each level ships with (docs/scenarios.md is their format).

A level's source gives the finger's winning path and, optionally, paths that lose; from them
come lvN_win.json and lvN_lose_NAME.json. The finger goes down on the hand, moves through the
path's points at a steady speed, waits for the hand to catch up and lifts; then the script waits
for the pull-back and the log lines of the outcome.
"""

import math

import traps_b

PLAY_BUTTON = "Canvas/Home/Play"  # loads the stored level through the screen fade (content/Main.json)
# Not the first run, which would go straight into play: the home screen comes first.
SECOND_RUN = {"FirstOpenKey": False}
CAPTURE_ROOT = "CaptureParent"
LAST_LEVEL = 270
LIST_ITEM = "Canvas/ListLevel/Container/Scroll/Viewport/Content/Level{}/Container"
FINGER_SPEED = 3.0  # level units per second
CATCH_UP = 0.5  # seconds the hand is given to reach the finger before it lifts
PULL_BACK_SPEED = 12.0  # world units per second
GRAB_TIME = 0.3
HOME_TO_WIN = 1.0
SLACK = 1.5  # seconds of margin on every wait for a log line


def level_text(number):
    """The level as the game's log lines write it: a leading zero below 10."""
    return f"{number:02d}"


def _length(path):
    return sum(math.dist(a[:2], b[:2]) for a, b in zip(path, path[1:]))


def drag(path, speed=FINGER_SPEED):
    """The finger's steps along a path of [x, y] or [x, y, hold seconds] points of the level, at
    speed level units per second. The points are the level's own ({"level": [x, y]}), so the path
    goes through the same spots of the level on any screen, however the level is scaled there."""
    steps = [{"down": {"level": list(path[0][:2])}}]
    if len(path[0]) > 2 and path[0][2] > 0:
        steps.append({"wait": path[0][2]})
    for a, b in zip(path, path[1:]):
        steps.append({"move": {"level": list(b[:2])},
                      "seconds": round(max(math.dist(a[:2], b[:2]) / speed, 0.1), 2)})
        if len(b) > 2 and b[2] > 0:
            steps.append({"wait": b[2]})
    steps += [{"wait": CATCH_UP}, {"up": True}]
    return steps


def start_steps(number):
    """What a player presses to play the stored level: Play on the home screen, except with the
    last level in play, when the game opens on the level list (built on the first frame),
    centred on its button."""
    if number == LAST_LEVEL:
        return [{"waitFrames": 1}, {"press": LIST_ITEM.format(number)}]
    return [{"press": PLAY_BUTTON}]


def _start(number):
    data = {"fresh": True, "keys": dict(SECOND_RUN)}
    if number != 1:
        data["keys"].update({"CurrentLevelKey": number, "LastLevelKey": number})
    return data, start_steps(number) + [
                  {"expectLog": f"LevelLoaded_{level_text(number)}", "within": 1},
                  {"expect": "game.currentLevelID", "equals": number},
                  {"expect": "game.currentState", "equals": "Play"},
                  {"wait": 0.3}]


def _win(level, number, source):
    data, steps = _start(number)
    steps += traps_b.start_steps(level, "win")
    steps += drag(level["solution"])
    steps += level.get("checks", [])
    home = GRAB_TIME + _length(level["solution"]) / PULL_BACK_SPEED + HOME_TO_WIN
    steps += [{"expectLog": f"Complete {level_text(number)}", "within": round(home + SLACK, 2)},
              {"expect": "level.BlockLv", "equals": True},
              {"expect": "level.modelClose", "equals": False},
              {"expect": "game.currentState", "equals": "None"}]
    # A bubble's burst is a flash: by the win it has shrunk away, not stayed where it was.
    steps += [{"expect": {"object": f"LevelParent/{level['name']}/Targets/Active{i + 1}/Burst",
                          "field": "localScale"}, "near": [0, 0, 1], "tolerance": 0.01}
              for i, t in enumerate(level["targets"]) if t["kind"] == "active"]
    if number > 3:
        steps += [{"expectLog": "ShowWinPopup", "within": 1.05,
                   "note": "the interstitial is asked for 1 s after the win, above level 3"}]
    steps += [{"expectLog": "WinPopup open", "within": 1.55,
               "note": "0.5 s after the level's 1 s callback"},
              {"expectShown": f"{CAPTURE_ROOT}/{level['name']}/WinPose"}]
    return {"note": f"{source}: the winning path of level {number}", "scene": "Main",
            "data": data, "steps": steps,
            "snapshot": {"keys": ["CurrentLevelKey", "LastLevelKey"],
                         "objects": [f"LevelParent/{level['name']}/WinPose",
                                     f"{CAPTURE_ROOT}/{level['name']}/WinPose"]}}


def _lose(level, number, source, loss):
    data, steps = _start(number)
    steps += traps_b.start_steps(level, loss["name"])
    steps += traps_b.loss_drag(level, loss["path"], drag)
    if loss["by"] == "watched":
        first = loss.get("within", 1.0)
        note = "the watching figure sees the hand move"
    elif loss["by"] == "cut":
        # The arm is cut on the first frame of the pull-back.
        first = GRAB_TIME + 0.5
        note = "the arm is cut while it pulls back"
    else:
        first = _length(loss["path"]) / FINGER_SPEED + 0.5
        note = f"the hand meets a trap tagged \"{loss['by']}\""
    first = loss.get("within", first)
    steps += [{"expectLog": f"Fail {level_text(number)}", "within": round(first + SLACK, 2), "note": note},
              {"expect": "level.BlockLv", "equals": True},
              {"expect": "level.modelClose", "equals": loss["by"] == "Player2",
               "note": "only the spikes' kind of loss closes the level's model"},
              {"expectNoLog": f"Complete {level_text(number)}"}] + loss.get("checks", []) + traps_b.after_loss(level)
    if number > 3:
        steps += [{"expectLog": "ShowLosePopup", "within": 1.05}]
    steps += [{"expectLog": "LosePopup open", "within": 1.55}]
    if loss["by"] == "Player2":
        steps += [{"expectShown": f"LevelParent/{level['name']}/Traps/Spikes1/Shut",
                   "note": "the second kind of loss shows the spikes snapped shut"}]
    return {"note": f"{source}: {note} on level {number}", "scene": "Main", "data": data,
            "steps": steps}


def _special(level, source, number):
    # Special templates replace a level number through content/SpecialLevel.json.
    data = {"fresh": True,
            "keys": {**SECOND_RUN, "CurrentLevelKey": number, "LastLevelKey": number}}
    steps = start_steps(number) + [
             {"expectLog": f"LevelLoaded_{level_text(number)}", "within": 1},
             {"expectShown": f"LevelParent/{level['name']}/Stage/Arm/Hand"}, {"wait": 0.3}]
    steps += drag(level["solution"])
    home = GRAB_TIME + _length(level["solution"]) / PULL_BACK_SPEED + HOME_TO_WIN
    steps += [{"expectLog": f"Complete {level_text(number)}", "within": round(home + SLACK, 2)},
              {"expectLog": "WinPopup open", "within": 2.6}]
    return {"note": f"{source}: level {number} loads its special template and is won",
            "scene": "Main", "data": data, "steps": steps}


def for_level(level, source, special_number=None):
    """(file stem, script) pairs for one level; special_number is the level number a special
    template stands in for (content/SpecialLevel.json)."""
    if special_number is not None:
        return [(f"special_{level['name']}_win", _special(level, source, special_number))] + [
            (f"special_{level['name']}_lose_{loss['name']}",
             _lose(level, special_number, source, loss)) for loss in level["losses"]]
    number = int(level["name"][2:])
    scripts = [(f"{level['name']}_win", _win(level, number, source))]
    for loss in level["losses"]:
        scripts.append((f"{level['name']}_lose_{loss['name']}",
                        _lose(level, number, source, loss)))
    return scripts
