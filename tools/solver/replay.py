#!/usr/bin/env python3
"""replay: plays every level's winning script headless and fails on any level not won, and
every designed level's losing script, failing on any that is not lost.

    python3 tools/solver/replay.py [--game build/release/app/tinderloft] [--jobs 2]
                                   [--screen 1080x2400 ...]

The winning scripts are lvN_win.json and special_NAME_win.json in tests/scenarios/levels/ (the
hand-made levels, each also a test case) and tests/replay/levels/ (the designed ones), as
tools/levelgen/levelgen.py makes them from the levels' sources. Every level the game can load
(content/Level/lvN.json, or a special template standing in for its number) needs one. Every
designed level (its winning script in tests/replay/levels/) also needs a losing script there,
lvN_lose_NAME.json or special_NAME_lose_LOSS.json, which passes only when the level is lost the
way it says (tools/solver/solve.py --losses writes them into the sources). Prints one line per
level that is not won or not lost, then the counts of each screen and the time taken, as a share
of the 15 s the whole replay may take on two cores.

The scripts touch the levels in the levels' own units ({"level": [x, y]}), so they mean the
same spots of a level on any screen. They are all played on two headless screens: the game's
1080 by 1920, and 1080 by 2400, a phone taller than 9:16, where the level is shrunk to fit its
width while the pull-back, the hazards and gravity keep their world speeds, so a level plays a
little quicker there; a level's hint shows its winning path, and must win on both. --screen,
given once or more, plays these screens instead.

Each of the --jobs processes plays its share of the levels one after another (the game's
--script given once per level), so the time goes on playing rather than on starting the game.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUDGET = 15.0  # seconds for all the levels on two cores, every screen
SCREENS = ((1080, 1920), (1080, 2400))
TOTAL = 270


FOLDERS = (os.path.join("tests", "scenarios", "levels"), os.path.join("tests", "replay", "levels"))


def scripts(root):
    """{level number: script path} of every winning script."""
    found = {}
    for folder in FOLDERS:
        for path in glob.glob(os.path.join(root, folder, "lv*_win.json")):
            stem = os.path.basename(path)[2:-len("_win.json")]
            if stem.isdigit():
                found[int(stem)] = path
    with open(os.path.join(root, "content", "SpecialLevel.json"), encoding="utf-8") as f:
        table = json.load(f)["specialLevels"]
    for entry in table:
        name = f"special_{entry['name']}_win.json"
        paths = [os.path.join(root, folder, name) for folder in FOLDERS]
        path = next((p for p in paths if os.path.exists(p)), None)
        if path:
            # The special template replaces the ordinary one: its script is the one that counts.
            found[entry["referenceLevel"]] = path
    return found


def losing_scripts(root):
    """{level number: [losing script path]} of the designed levels (tests/replay/levels/)."""
    folder = os.path.join(root, FOLDERS[1])
    with open(os.path.join(root, "content", "SpecialLevel.json"), encoding="utf-8") as f:
        specials = {e["name"]: e["referenceLevel"] for e in reversed(json.load(f)["specialLevels"])}
    found = {}
    for path in sorted(glob.glob(os.path.join(folder, "*_lose_*.json"))):
        stem = os.path.basename(path).partition("_lose_")[0]
        if stem.startswith("lv") and stem[2:].isdigit():
            number = int(stem[2:])
        elif stem.startswith("special_") and stem[len("special_"):] in specials:
            number = specials[stem[len("special_"):]]
        else:
            continue
        found.setdefault(number, []).append(path)
    return found


LOSING_KEYS = ("traps", "hazards", "bombs", "fists", "snowGuns", "lamps", "smoke", "watcher")


def can_lose(root, number, special_names):
    """Whether the level the game plays as this number holds anything that loses it (a trap, a
    hazard, a gadget, a decoy); a room of walls alone cannot be lost and needs no losing script."""
    name = special_names.get(number)
    path = (os.path.join(root, "content", "levels", "special", name + ".json") if name
            else os.path.join(root, "content", "levels", f"lv{number}.json"))
    with open(path, encoding="utf-8") as f:
        source = json.load(f)
    return (any(source.get(key) for key in LOSING_KEYS)
            or any(t.get("kind") == "decoy" for t in source.get("targets", [])))


def loadable(root, number, specials):
    return number in specials or os.path.exists(
        os.path.join(root, "content", "Level", f"lv{number}.json"))


def play(game, root, levels, screen=None, env=None):
    """[(number, path, why not won or None)] of levels played in one game process, on a
    headless screen of screen (width, height) pixels, or the game's default; env: the game's
    environment, when not this one's."""
    command = [game, "--headless"]
    if screen:
        command += ["--width", str(screen[0]), "--height", str(screen[1])]
    for _, path in levels:
        command += ["--script", path]
    done = subprocess.run(command, cwd=root, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    # The game opens each script's output with "== FILE" and closes it with "== FILE: passed"
    # or "== FILE: failed (exit code N): its first failure line".
    ends = {}
    playing = None
    for line in done.stdout.splitlines():
        if not line.startswith("== "):
            continue
        if playing is None:
            playing = line[3:]
        else:
            ends[playing] = line[3 + len(playing) + 2:]
            playing = None
    if len(levels) == 1 and not ends:
        # A game given one script plays it without the "== FILE" lines: its exit code tells.
        ends[levels[0][1]] = "passed" if done.returncode == 0 else (
            f"failed (exit code {done.returncode})")
        errors = done.stderr.strip().splitlines()
        if done.returncode != 0 and errors:
            ends[levels[0][1]] += f": {errors[0]}"
    results = []
    for number, path in levels:
        result = ends.get(path)
        if result == "passed":
            why = None
        elif result is not None:
            code, _, first = result.partition("): ")
            why = first or code.replace("failed (", "").rstrip(")")
        else:
            errors = done.stderr.strip().splitlines()
            why = f"not played: the game ended with exit code {done.returncode}" + (
                f" ({errors[-1]})" if errors else "")
        results.append((number, path, why))
    return results


def screen_size(text):
    """(width, height) from "1080x2400"."""
    width, _, height = text.partition("x")
    if not (width.isdigit() and height.isdigit() and 0 < int(width) <= 8192
            and 0 < int(height) <= 8192):
        raise argparse.ArgumentTypeError(f"{text}: expected WIDTHxHEIGHT in pixels, 1 to 8192 each")
    return int(width), int(height)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "app",
                                                       "tinderloft"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--screen", type=screen_size, metavar="WxH", action="append",
                        help="a headless screen's pixels, once or more (default: 1080x1920 and "
                             "1080x2400)")
    args = parser.parse_args(argv)
    if not os.path.exists(args.game):
        print(f"{args.game}: no such program; build it first", file=sys.stderr)
        return 1
    found = scripts(args.root)
    with open(os.path.join(args.root, "content", "SpecialLevel.json"), encoding="utf-8") as f:
        specials = {e["referenceLevel"] for e in json.load(f)["specialLevels"]}
    failed = [f"level {n}: loads, but has no winning script" for n in range(1, TOTAL + 1)
              if loadable(args.root, n, specials) and n not in found]
    absent = [n for n in range(1, TOTAL + 1) if not loadable(args.root, n, specials)]

    losing = losing_scripts(args.root)
    designed = os.path.join(args.root, FOLDERS[1])
    with open(os.path.join(args.root, "content", "SpecialLevel.json"), encoding="utf-8") as f:
        special_names = {}
        for entry in json.load(f)["specialLevels"]:
            special_names.setdefault(entry["referenceLevel"], entry["name"])
    failed += [f"level {n}: designed, but has no losing script" for n, path in sorted(found.items())
               if os.path.dirname(path) == designed and n not in losing
               and can_lose(args.root, n, special_names)]

    started = time.monotonic()
    levels = sorted(list(found.items()) + [(n, p) for n, paths in losing.items() for p in paths])
    lost_paths = {p for paths in losing.values() for p in paths}
    # Every job's share runs from the first levels to the last, so the longer late ones are
    # spread over all of them.
    shares = [levels[i::args.jobs] for i in range(args.jobs)]
    counts = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for screen in args.screen or SCREENS:
            shape = f"{screen[0]}x{screen[1]}"
            not_won = not_lost = 0
            for share in pool.map(lambda share: play(args.game, args.root, share, screen),
                                  [s for s in shares if s]):
                for number, path, why in share:
                    if not why:
                        continue
                    # A losing script passes only when the level is lost as it says.
                    if path in lost_paths:
                        not_lost += 1
                        failed.append(f"level {number}: not lost at {shape} as its losing script "
                                      f"says ({os.path.relpath(path, args.root)}: {why})")
                    else:
                        not_won += 1
                        failed.append(f"level {number}: not won at {shape} "
                                      f"({os.path.relpath(path, args.root)}: {why})")
            counts.append(f"at {shape} {len(found) - not_won} of {len(found)} levels won, "
                          f"{len(lost_paths) - not_lost} of {len(lost_paths)} losing scripts lost")
    took = time.monotonic() - started
    for line in failed:
        print(line, file=sys.stderr)
    if absent:
        print(f"{len(absent)} level numbers have no template yet: "
              f"{absent[0]}..{absent[-1]}" if len(absent) > 1 else f"level {absent[0]}: no template")
    print(f"replay: {'; '.join(counts)}; in {took:.1f} s with {args.jobs} jobs "
          f"({took / BUDGET:.2f} of the {BUDGET:.0f} s budget)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
