#!/usr/bin/env python3
"""levelgen: makes the level templates from their compact sources.

    python3 tools/levelgen/levelgen.py            regenerate every level
    python3 tools/levelgen/levelgen.py --check    fail when a committed file differs
    python3 tools/levelgen/levelgen.py --preview DIR   also draw each level as DIR/lvN.svg

It also writes the game scene, content/Main.json (tools/levelgen/main_scene.py), and the
templates the level list fills its grid with, content/ListLevel/*.json
(tools/levelgen/screens_list_level.py).
Sources: content/levels/lvN.json -> content/Level/lvN.json and the level's scenarios in
tests/scenarios/levels/; content/levels/special/NAME.json -> content/SpecialLevel/NAME.json.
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
import scenarios  # noqa: E402
import screens_list_level  # noqa: E402
import template_builder  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def as_text(document):
    return json.dumps(document, indent=1) + "\n"


def outputs_for(source, root):
    """(path, text) of every file one source makes."""
    rel = os.path.relpath(source, root)
    level = level_source.read_level(source, rel)
    special = os.path.basename(os.path.dirname(source)) == "special"
    template = os.path.join(root, "content", "SpecialLevel" if special else "Level",
                            level["name"] + ".json")
    built = template_builder.build(level)
    try:
        onscreen_check.check(rel, built, root)
    except onscreen_check.OffScreen as e:
        raise level_source.SourceError(str(e))
    files = [(template, as_text(built))]
    for name, script in scenarios.for_level(level, rel, special):
        files.append((os.path.join(root, "tests", "scenarios", "levels", name + ".json"),
                      as_text(script)))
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
             for path, template in screens_list_level.templates()]
    for source in [None] + sources(args.root):
        if source is None:
            level, files = None, main
        else:
            try:
                level, files = outputs_for(source, args.root)
            except level_source.SourceError as e:
                print(e, file=sys.stderr)
                return 1
        for path, text in files:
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
    if stale:
        for path in stale:
            print(f"{path}: differs from what tools/levelgen/levelgen.py makes; run it and commit",
                  file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
