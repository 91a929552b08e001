#!/usr/bin/env python3
"""levelgen: makes the level templates from their compact sources.

    python3 tools/levelgen/levelgen.py            regenerate every level
    python3 tools/levelgen/levelgen.py --check    fail when a committed file differs
    python3 tools/levelgen/levelgen.py --preview DIR   also draw each level as DIR/lvN.svg

It also writes the game scene, content/Main.json (tools/levelgen/main_scene.py), and the
templates the level list fills its grid with, content/ListLevel/*.json
(tools/levelgen/screens_list_level.py).
Sources: content/levels/lvN.json -> content/Level/lvN.json and the level's scenarios in
tests/scenarios/levels/ (tests/replay/levels/ for the designed levels, tools/levelgen/designs.py);
content/levels/special/NAME.json -> content/SpecialLevel/NAME.json.
docs/levels.md describes the source format. Every level's drawn objects must fit the
screen (tools/levelgen/onscreen_check.py); one that does not stops the tool with one line.
"""

import argparse
import glob
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_source  # noqa: E402
import main_scene  # noqa: E402
import onscreen_check  # noqa: E402
import pieces_scenarios  # noqa: E402
import scenarios  # noqa: E402
import screens_cross  # noqa: E402
import screens_list_level  # noqa: E402
import template_builder  # noqa: E402
import traps_b_scenarios  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HAND_MADE_SCRIPTS = os.path.join("tests", "scenarios", "levels")
REPLAY_SCRIPTS = os.path.join("tests", "replay", "levels")


def as_text(document):
    return json.dumps(document, indent=1) + "\n"


def special_numbers(root):
    """{special template name: the level number it stands in for} from content/SpecialLevel.json
    (the first entry of a name, as the game's lookup finds it)."""
    path = os.path.join(root, "content", "SpecialLevel.json")
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)["specialLevels"]
        numbers = {}
        for entry in table:
            numbers.setdefault(entry["name"], int(entry["referenceLevel"]))
        return numbers
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise level_source.SourceError(f"content/SpecialLevel.json: unreadable table ({e})")


_layout = []


def scene_layout():
    """The play area's layout, measured on the game scene this tool writes to content/Main.json."""
    if not _layout:
        _layout.append(onscreen_check.Layout(main_scene.build(), "content/Main.json"))
    return _layout[0]


def outputs_for(source, root, specials=None):
    """(path, text) of every file one source makes."""
    rel = os.path.relpath(source, root)
    level = level_source.read_level(source, rel)
    special = os.path.basename(os.path.dirname(source)) == "special"
    number = None
    if special:
        number = (specials if specials is not None else special_numbers(root)).get(level["name"])
        if number is None:
            raise level_source.SourceError(
                f"{rel}: no entry in content/SpecialLevel.json names this special level")
    template = os.path.join(root, "content", "SpecialLevel" if special else "Level",
                            level["name"] + ".json")
    built = template_builder.build(level)
    try:
        onscreen_check.check(rel, built, root, scene_layout())
    except onscreen_check.OffScreen as e:
        raise level_source.SourceError(str(e))
    files = [(template, as_text(built))]
    # The designed levels' scripts are replayed all together by make replay (tools/solver/
    # replay.py) rather than each as a test case of its own.
    scripts = REPLAY_SCRIPTS if level["design"] else HAND_MADE_SCRIPTS
    for name, script in scenarios.for_level(level, rel, number):
        files.append((os.path.join(root, scripts, name + ".json"), as_text(script)))
    return level, files


def sources(root):
    def number(path):
        stem = os.path.splitext(os.path.basename(path))[0]
        return int(stem[2:]) if stem[2:].isdigit() else 0
    ordinary = sorted(glob.glob(os.path.join(root, "content", "levels", "lv*.json")), key=number)
    return ordinary + sorted(glob.glob(os.path.join(root, "content", "levels", "special", "*.json")))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a generated file differs from the repo")
    parser.add_argument("--preview", metavar="DIR", help="also draw each level as an SVG here")
    parser.add_argument("--root", default=ROOT, help="the repository (default: this checkout)")
    args = parser.parse_args(argv)

    stale = []
    main = [(os.path.join(args.root, "content", "Main.json"), as_text(main_scene.build()))]
    main += [(os.path.join(args.root, "content", path + ".json"), as_text(template))
             for path, template in screens_list_level.templates() + screens_cross.templates()]
    main += [(os.path.join(args.root, "tests", "scenarios", "traps", name + ".json"), as_text(script))
             for name, script in traps_b_scenarios.scripts()]
    main += [(os.path.join(args.root, path), as_text(document))
             for path, document in pieces_scenarios.files()]
    # Only special templates need the table; a tree without any may go without it.
    all_sources = sources(args.root)
    try:
        specials = (special_numbers(args.root)
                    if any(os.path.basename(os.path.dirname(s)) == "special" for s in all_sources)
                    else {})
    except level_source.SourceError as e:
        print(e, file=sys.stderr)
        return 1
    made = set()
    orphans = False
    for source in [None] + all_sources:
        if source is None:
            level, files = None, main
        else:
            try:
                level, files = outputs_for(source, args.root, specials)
            except level_source.SourceError as e:
                print(e, file=sys.stderr)
                return 1
        for path, text in files:
            made.add(os.path.normpath(path))
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except OSError:
                current = None
            if current == text:
                continue
            if args.check:
                stale.append(os.path.relpath(path, args.root))
            else:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                print("wrote", os.path.relpath(path, args.root))
        if args.preview and level:
            import preview
            os.makedirs(args.preview, exist_ok=True)
            preview.write(level, os.path.join(args.preview, level["name"] + ".svg"), args.root)
    # A level drawn again, or a loss renamed, leaves its old scripts behind: no source makes them
    # any more, and make replay would play them as if they were the level's.
    for folder in (REPLAY_SCRIPTS, HAND_MADE_SCRIPTS):
        for path in sorted(glob.glob(os.path.join(args.root, folder, "*.json"))):
            if os.path.normpath(path) in made:
                continue
            rel = os.path.relpath(path, args.root)
            if args.check:
                print(f"{rel}: no level source makes it any more; run tools/levelgen/levelgen.py",
                      file=sys.stderr)
                orphans = True
            else:
                os.remove(path)
                print("removed", rel)
    if stale:
        for path in stale:
            print(f"{path}: differs from what tools/levelgen/levelgen.py makes; run it and commit",
                  file=sys.stderr)
    return 1 if stale or orphans else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
