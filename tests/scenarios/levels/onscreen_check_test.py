#!/usr/bin/env python3
"""The level tool's on-screen check: a level whose art crosses an edge of the play area (the
screen's sides, the progress strip above, the banner below) stops the tool with one line naming
the level and the object; art that only touches the edge, or the background that spills over on
purpose, passes."""

import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import levelgen  # noqa: E402
import onscreen_check  # noqa: E402

BASE = {"shoulder": [0, -6.6], "hand": [0, -5.4], "targets": [{"at": [0, 3.2]}],
        "solution": [[0, -5.4], [0, 3.2]]}

# (what, extra source keys, the words the one line must hold, or None when the level passes)
CASES = [
    ("spikes half off the right edge", {"traps": [{"kind": "spikes", "at": [4.0, 0.8]}]},
     ["lv1.json", "Traps/Spikes1/Open", "right edge", "9:16"]),
    ("a saw over the left edge", {"traps": [{"kind": "saw", "at": [-4.2, 0]}]},
     ["Traps/Saw1/Open", "left edge"]),
    ("a wall through the top", {"walls": [{"at": [0, 7.9], "size": [2, 0.6]}]},
     ["Walls/Wall1", "top edge"]),
    ("a bubbled gem off the bottom", {"targets": [{"at": [0, -7.8], "kind": "active"}]},
     ["Targets/Active1", "bottom edge"]),
    ("a gem whose grab marker stands under the progress strip", {"targets": [{"at": [0, 7.3]}]},
     ["Status/Look", "under the progress strip", "9:16"]),
    ("a saw in the banner's strip", {"traps": [{"kind": "saw", "at": [2, -7.9]}]},
     ["Traps/Saw1", "over the banner"]),
    ("spikes just inside the edge", {"traps": [{"kind": "spikes", "at": [3.85, 0.8]}]}, None),
    ("a wall flush with both side edges", {"walls": [{"at": [0, 0], "size": [9, 0.6]}]}, None),
]


class OnScreenCheckTest(unittest.TestCase):
    def test_cases(self):
        for what, extra, words in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "content", "levels"))
                os.symlink(os.path.join(ROOT, "content", "art"), os.path.join(root, "content", "art"))
                with open(os.path.join(root, "content", "levels", "lv1.json"), "w") as f:
                    json.dump({**BASE, **extra}, f)
                errors = io.StringIO()
                with redirect_stderr(errors), redirect_stdout(io.StringIO()):
                    code = levelgen.main(["--root", root])
                lines = errors.getvalue().strip().splitlines()
                if words is None:
                    self.assertEqual(code, 0, errors.getvalue())
                    continue
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                for word in words:
                    self.assertIn(word, lines[0])
                self.assertFalse(os.path.exists(os.path.join(root, "content", "Level", "lv1.json")),
                                 "nothing is written for a level that does not fit")


class LayoutTest(unittest.TestCase):
    """The room is measured from the game scene, so a scene it cannot measure stops the tool."""

    def test_the_room_of_the_shipped_scene_is_the_level_rectangle(self):
        layout = onscreen_check.Layout.load(ROOT)
        for aspect in onscreen_check.ASPECTS.values():
            self.assertEqual(layout.room(aspect), (-4.5, -8.0, 4.5, 8.0))

    def test_a_scene_without_the_framing_camera_is_refused_in_one_line(self):
        for what, scene, words in [
                ("no camera", {"roots": [{"name": "Canvas"}]}, "no PlayAreaCamera"),
                ("a header that is not there", {"roots": [{"name": "Main Camera", "components": [
                    {"type": "PlayAreaCamera", "header": "Canvas/Gone",
                     "footer": "Canvas/Gone"}]}]}, "header is not a rectangle")]:
            with self.subTest(what):
                with self.assertRaises(onscreen_check.OffScreen) as caught:
                    onscreen_check.Layout(scene, "Main.json")
                self.assertIn(words, str(caught.exception))
                self.assertEqual(len(str(caught.exception).splitlines()), 1)


if __name__ == "__main__":
    unittest.main()
