"""Pictures of the arm watcher, the bombs, the fist, the snow gun, the lamps and the smoke in
play, for docs/hazards/, taken by the game itself: each plays a short script headless on the
level that shows the hazard and writes the last frame. Run from the project's root after
`make build-debug`:

    python3 tools/screens/make_hazard_shots.py [build/debug/app/tinderloft]
"""

import json
import os
import subprocess
import sys
import tempfile


def start(number):
    return [{"press": "Canvas/Home/Play"}, {"expectLog": f"LevelLoaded_{number}", "within": 1},
            {"wait": 0.3}]


def drag(points, speed=3.0):
    steps = [{"down": {"level": list(points[0])}}]
    for a, b in zip(points, points[1:]):
        length = ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5
        steps.append({"move": {"level": list(b)}, "seconds": round(max(length / speed, 0.1), 2)})
    return steps


def winding(quarters):
    corners = [(-0.6, -4.2), (-0.6, -2.2), (-2.6, -2.2), (-2.6, -4.2)]
    steps = drag([(0, -5.4), (-2.6, -4.2)])
    for k in range(quarters):
        steps += [{"move": {"level": list(corners[k % 4])}, "seconds": 0.25}, {"waitFrames": 4}]
    return steps


# name: (level, steps after the level has started)
SHOTS = {
    "arm_watcher_cut": (34, drag([(0, -5.4), (2.5, -2.0), (2.5, 3.0)]) + [
        {"move": {"level": [0.1, 3.13]}, "frames": 58},
        {"expect": "level.BlockLv", "equals": True, "within": 1}, {"waitFrames": 3}]),
    "arm_watcher_tint": (47, winding(88)),
    "bombs": (36, drag([(0, -5.4), (-1.2, -1.5), (-1.35, 0.5)]) + [
        {"expect": {"object": "LevelParent/lv36/Gadgets/Bomb1", "component": "BoomLv9",
                    "field": "Khoa"}, "equals": True, "within": 1}, {"wait": 0.2}]),
    "fist": (38, drag([(0, -5.4), (-2.0, 0.3), (-2.0, 1.4)]) + [
        {"expect": {"object": "LevelParent/lv38/Gadgets/Fist1", "component": "tayDamlv10",
                    "field": "CheckVa"}, "equals": True, "within": 1}, {"waitFrames": 5}]),
    "snow_gun": (40, drag([(0, -5.4), (-0.9, 0.1)]) + [{"wait": 0.4}]),
    "lamps": (42, drag([(0, -5.4), (0, 0.8)]) + [{"wait": 0.3}]),
    "smoke": (44, drag([(0, -5.4), (0, 0.8)]) + [{"wait": 3.6}]),
    "smoke_reversed": (45, drag([(0, -5.4), (-1.8, 0.5)]) + [{"wait": 3.4}]),
}


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/debug/app/tinderloft"
    os.makedirs("docs/hazards", exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        for name, (number, steps) in SHOTS.items():
            script = {"note": f"docs/hazards/{name}.png", "scene": "Main",
                      "data": {"fresh": True, "keys": {"FirstOpenKey": False,
                                                       "CurrentLevelKey": number,
                                                       "LastLevelKey": number}},
                      "steps": start(number) + steps}
            path = os.path.join(folder, name + ".json")
            with open(path, "w") as f:
                json.dump(script, f)
            out = f"docs/hazards/{name}.png"
            run = subprocess.run([game, "--headless", "--script", path, "--screenshot", out,
                                  "--width", "540", "--height", "960"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"{name}: {run.stderr.strip()}")
            print(f"wrote {out}")


if __name__ == "__main__":
    main()
