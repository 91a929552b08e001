#!/usr/bin/env python3
"""Copies the game's content into the folder the page's data package is made from: without the
SVG sources (the page loads the pictures built from them) and the level sources, and with every
JSON document written without its indentation, which is a third of the content's size. The
package is sent compressed as it is, so its files are not compressed one by one in it.

    python3 tools/web/stage-content.py CONTENT_FOLDER STAGED_FOLDER
"""

import json
import os
import sys

SKIPPED_FOLDERS = {"levels"}
SKIPPED_SUFFIXES = (".svg",)


def staged_bytes(path):
    if not path.endswith(".json"):
        return None
    with open(path, encoding="utf-8") as source:
        try:
            document = json.load(source)
        except json.JSONDecodeError as error:
            sys.exit(f"{path}: not JSON ({error})")
    return json.dumps(document, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def stage(content, staged):
    wanted = set()
    for folder, subfolders, files in os.walk(content):
        relative = os.path.relpath(folder, content)
        if relative == ".":
            subfolders[:] = [name for name in subfolders if name not in SKIPPED_FOLDERS]
        for name in files:
            if name.endswith(SKIPPED_SUFFIXES):
                continue
            source = os.path.join(folder, name)
            target = os.path.normpath(os.path.join(staged, relative, name))
            wanted.add(target)
            data = staged_bytes(source)
            if data is None:
                data = open(source, "rb").read()
            # Unchanged files keep their time, so the package is only made again for a change.
            if os.path.isfile(target) and open(target, "rb").read() == data:
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(data)
    for folder, _, files in os.walk(staged):
        for name in files:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in wanted:
                os.remove(path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    stage(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
