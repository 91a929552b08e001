"""Pictures of each hazard deciding its level, for docs/hazards/: each one plays a level's losing
scenario from tests/scenarios/levels headless up to the frame the level is lost and writes that
frame (the hand caught, before the lose popup covers the level). Run from the project's root
after `make build-debug`:

    python3 tools/screens/make_hazard_screens.py [build/debug/app/tinderloft]
"""

import json
import os
import re
import subprocess
import sys
import tempfile

# picture name: the losing scenario that shows it
SHOTS = {
    "beacon": "lv12_lose_mine",
    "slider": "lv14_lose_slide",
    "alarm": "lv16_lose_alarm",
    "dropper": "lv18_lose_weight",
    "plate": "lv20_lose_plate",
    "laser": "lv22_lose_laser",
    "thorn": "lv24_lose_thorn",
    "watcher": "lv26_lose_moved",
    "flames": "lv28_lose_flame",
    "piranha": "lv30_lose_bite",
    "shuttle": "lv32_lose_beetle",
}


FRAME = 1 / 60


def frame_by_frame(steps, name):
    """The scenario's steps up to its loss, with the finger's moves and holds cut into single
    frames, each followed by a check that the level is still open: the first check that fails
    names the frame of the loss."""
    out = []
    finger = None
    space = "level"  # the kind of point the scenario gives: {"level": [x, y]} or {"world": ...}
    for step in steps:
        if "down" in step:
            [(space, finger)] = step["down"].items()
        if step.get("expectLog", "").startswith("Fail "):
            return out
        if "move" in step and "seconds" in step:
            frames = max(1, round(step["seconds"] / FRAME))
            to = step["move"][space]
            for i in range(1, frames + 1):
                at = [finger[k] + (to[k] - finger[k]) * i / frames for k in (0, 1)]
                out += [{"move": {space: at}, "frames": 1},
                        {"expect": "level.BlockLv", "equals": False}]
            finger = to
            continue
        if "wait" in step and finger is not None:
            for _ in range(round(step["wait"] / FRAME)):
                out += [{"waitFrames": 1}, {"expect": "level.BlockLv", "equals": False}]
            continue
        out.append(step)
    raise SystemExit(f"{name}: the scenario no longer waits for its loss")


def run(game, script, folder, name, out=None):
    path = os.path.join(folder, name + ".json")
    with open(path, "w") as f:
        json.dump(script, f)
    command = [game, "--headless", "--script", path, "--width", "540", "--height", "960"]
    if out:
        command += ["--screenshot", out]
    return subprocess.run(command, capture_output=True, text=True)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/debug/app/tinderloft"
    os.makedirs("docs/hazards", exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        for name, scenario in SHOTS.items():
            with open(f"tests/scenarios/levels/{scenario}.json") as f:
                script = json.load(f)
            steps = frame_by_frame(script["steps"], name)
            script["steps"] = steps
            script["note"] = f"docs/hazards/{name}.png"
            first = run(game, script, folder, name)
            marker = re.search(r"steps\[(\d+)\] \(expect\): level\.BlockLv", first.stderr)
            if not marker:
                raise SystemExit(f"{name}: the level was not lost\n{first.stderr.strip()}")
            script["steps"] = [s for s in steps[:int(marker.group(1))] if "expect" not in s
                               or s["expect"] != "level.BlockLv"]
            out = f"docs/hazards/{name}.png"
            second = run(game, script, folder, name, out)
            if second.returncode != 0:
                raise SystemExit(f"{name}: {second.stderr.strip()}")
            print(f"wrote {out}")


if __name__ == "__main__":
    main()
