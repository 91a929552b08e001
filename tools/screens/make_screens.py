"""Pictures of every screen and popup for docs/screens/, taken by the game itself: each one
plays the beginning of a scenario from tests/scenarios headless, waits for the screen to settle
and writes the last frame. Run from the project's root after `make build-debug`:

    python3 tools/screens/make_screens.py [build/debug/app/tinderloft] [--out DIR]
        [--compare BEFORE_DIR]

With TL_CONTENT_DIR naming another content folder (an older one, its art rendered to PNGs
beside the SVGs) the same pictures show that content; --out keeps them apart. --compare puts
the pictures of COMPARED from BEFORE_DIR beside the new ones, as compare_<name>.png.
"""

import base64
import json
import os
import subprocess
import sys
import tempfile

# The pictures that show the first minute a new player sees, kept beside earlier versions.
COMPARED = ("home", "tutorial", "arm_highlight", "play", "special_header", "rewarded_ad")

# name: (scenario, how many of its steps to play (None: all), steps added after them)
SHOTS = {
    "home": ("tests/scenarios/screens/second_launch.json", None, []),
    "level_list": ("tests/scenarios/screens/home_levels_button_opens_list.json", None,
                   [{"wait": 1}]),
    "play": ("tests/scenarios/levels/lv4_win.json", 4, [{"wait": 0.5}]),
    # A special level's header over its night sky: level 11.
    "special_header": ("tests/scenarios/levels/special_night_bridge_win.json", 4,
                       [{"wait": 0.5}]),
    # The rewarded video once it may close: "Reward earned" and the close button.
    "rewarded_ad": ("tests/ui/popups/golden/rewarded_ad_earned.json", None, []),
    "win_popup": ("tests/scenarios/levels/lv3_win.json", None, [{"wait": 1.5}]),
    "lose_popup": ("tests/scenarios/levels/lv3_lose_saw.json", None, [{"wait": 1.5}]),
    "rate_popup": ("tests/scenarios/screens/win_level5_asks_for_rating.json", None, None),
    # The very first launch, 1 s in: level 1 with its hint path and the tutorial's pointer.
    "tutorial": ("tests/hand/hint/golden/level1_first_second.json", None, []),
    # Level 4's arm wound round both walls, the hand over the gem with the finger still down:
    # the arm at its highlight.
    "arm_highlight": ("tests/scenarios/levels/lv4_win.json", "before_up", [{"wait": 0.3}]),
    # The level editor (docs/editor.md): its palette open over the room being built, the room
    # with the gem picked, and the room played with the arm round its wall.
    "editor_palette": ("tests/scenarios/editor/build_play_win.json", 13, [{"wait": 0.2}]),
    "editor": ("tests/scenarios/editor/build_play_win.json", 33, [{"wait": 0.2}]),
    "editor_play": ("tests/scenarios/editor/build_play_win.json", 41, []),
}


def steps_until_rate_popup(steps):
    # The rating scenario goes on past the popup; stop once it has shown.
    for i, step in enumerate(steps):
        if step.get("expectShown", "").startswith("Canvas/RatePopup"):
            return steps[:i + 1] + [{"wait": 0.6}]
    raise SystemExit("the rating scenario no longer shows Canvas/RatePopup")


def png_base64(path):
    with open(path, "rb") as f:
        return base64.b64encode(f.read()).decode("ascii")


def side_by_side(before, after, out):
    """Two 540 x 960 pictures next to each other under "before" and "after" (drawn by
    rsvg-convert, which the art build uses anyway)."""
    label = ('<text x="{}" y="40" fill="#fff3dc" font-family="Comfortaa" font-weight="bold" '
             'font-size="30" text-anchor="middle">{}</text>')
    # Embedded, since rsvg-convert reads no image file from outside the SVG's own folder.
    image = '<image x="{}" y="55" width="540" height="960" xlink:href="data:image/png;base64,{}"/>'
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="1110" height="1030"><rect width="1110" height="1030" fill="#2b140a"/>'
           + label.format(285, "before") + label.format(825, "after")
           + image.format(15, png_base64(before)) + image.format(555, png_base64(after))
           + "</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg") as f:
        f.write(svg)
        f.flush()
        subprocess.run(["rsvg-convert", "--unlimited", "-o", out, f.name], check=True)
    print(f"wrote {out}")


def option(args, name):
    if name not in args:
        return None
    at = args.index(name)
    value = args[at + 1]
    del args[at:at + 2]
    return value


def main():
    args = sys.argv[1:]
    folder_out = option(args, "--out") or "docs/screens"
    compare = option(args, "--compare")
    game = args[0] if args else "build/debug/app/tinderloft"
    os.makedirs(folder_out, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        for name, (source, count, extra) in SHOTS.items():
            with open(source) as f:
                script = json.load(f)
            steps = script["steps"]
            if extra is None:
                steps = steps_until_rate_popup(steps)
            elif count == "before_up":
                steps = steps[:next(i for i, step in enumerate(steps) if "up" in step)] + extra
            else:
                steps = (steps if count is None else steps[:count]) + extra
            script["steps"] = steps
            script["note"] = f"{folder_out}/{name}.png"
            path = os.path.join(folder, name + ".json")
            with open(path, "w") as f:
                json.dump(script, f)
            out = f"{folder_out}/{name}.png"
            run = subprocess.run([game, "--headless", "--script", path, "--screenshot", out,
                                  "--width", "540", "--height", "960"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"{name}: {run.stderr.strip()}")
            print(f"wrote {out}")
    for name in COMPARED if compare else ():
        side_by_side(os.path.join(compare, name + ".png"), os.path.join(folder_out, name + ".png"),
                     os.path.join(folder_out, f"compare_{name}.png"))


if __name__ == "__main__":
    main()
