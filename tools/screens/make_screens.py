"""Pictures of every screen and popup for docs/screens/, taken by the game itself: each one
plays the beginning of a scenario from tests/scenarios headless, waits for the screen to settle
and writes the last frame. Run from the project's root after `make build-debug`:

    python3 tools/screens/make_screens.py [build/debug/app/tinderloft]
"""

import json
import os
import subprocess
import sys
import tempfile

# name: (scenario, how many of its steps to play (None: all), steps added after them)
SHOTS = {
    "home": ("tests/scenarios/screens/second_launch.json", None, []),
    "level_list": ("tests/scenarios/screens/home_levels_button_opens_list.json", None,
                   [{"wait": 1}]),
    "play": ("tests/scenarios/levels/lv4_win.json", 4, [{"wait": 0.5}]),
    "win_popup": ("tests/scenarios/levels/lv3_win.json", None, [{"wait": 1.5}]),
    "lose_popup": ("tests/scenarios/levels/lv3_lose_saw.json", None, [{"wait": 1.5}]),
    "rate_popup": ("tests/scenarios/screens/win_level5_asks_for_rating.json", None, None),
}


def steps_until_rate_popup(steps):
    # The rating scenario goes on past the popup; stop once it has shown.
    for i, step in enumerate(steps):
        if step.get("expectShown", "").startswith("Canvas/RatePopup"):
            return steps[:i + 1] + [{"wait": 0.6}]
    raise SystemExit("the rating scenario no longer shows Canvas/RatePopup")


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/debug/app/tinderloft"
    os.makedirs("docs/screens", exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        for name, (source, count, extra) in SHOTS.items():
            with open(source) as f:
                script = json.load(f)
            steps = script["steps"]
            if extra is None:
                steps = steps_until_rate_popup(steps)
            else:
                steps = (steps if count is None else steps[:count]) + extra
            script["steps"] = steps
            script["note"] = f"docs/screens/{name}.png"
            path = os.path.join(folder, name + ".json")
            with open(path, "w") as f:
                json.dump(script, f)
            out = f"docs/screens/{name}.png"
            run = subprocess.run([game, "--headless", "--script", path, "--screenshot", out,
                                  "--width", "540", "--height", "960"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"{name}: {run.stderr.strip()}")
            print(f"wrote {out}")


if __name__ == "__main__":
    main()
