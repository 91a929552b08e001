"""Every shipped level source, read into an editor room and written back, gives levelgen the
same template as the source itself; so does the room after a trip through its share link; and
the template the game builds of the room (to play it straight from the editor) is the one
levelgen makes.

The editor's room model and its link are C++ (ui/editor/room/); tools/levelgen is python. The
test runs the room_convert program over every source and builds both templates with levelgen's
own reader and builder. Beside the shipped levels it takes the small rooms of the hanging,
gliding and falling pieces (tools/levelgen/pieces_scenarios.py), which no shipped level may
hold yet.

    python3 room_levelgen_test.py ROOM_CONVERT
"""

import glob
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import level_source  # noqa: E402
import pieces_scenarios  # noqa: E402
import template_builder  # noqa: E402

CONVERT = None


def template(path):
    return template_builder.build(level_source.read_level(path, os.path.relpath(path, ROOT)))


class RoomThroughLevelgen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sources = sorted(glob.glob(os.path.join(ROOT, "content", "levels", "lv*.json")) +
                             glob.glob(os.path.join(ROOT, "content", "levels", "special", "*.json")))
        cls.work = tempfile.TemporaryDirectory()
        rooms = os.path.join(cls.work.name, "rooms")
        os.makedirs(rooms)
        for name, (source, runs) in pieces_scenarios._rooms().items():
            path = os.path.join(rooms, f"pieces_{name}.json")
            with open(path, "w") as f:
                json.dump(dict(source, solution=[list(p) for p in runs[0][2]]), f)
            cls.sources.append(path)
        done = subprocess.run([CONVERT, cls.work.name] + cls.sources, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(done.stderr)
        cls.link_chars = {line.split()[0]: int(line.split()[1]) for line in done.stdout.splitlines()}

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def same_templates(self, way):
        for source in self.sources:
            with self.subTest(source=os.path.relpath(source, ROOT), way=way):
                written = os.path.join(self.work.name, way, os.path.basename(source))
                # Compared as values: a source's -0.0 comes back from a link as 0.0.
                self.assertEqual(template(written), template(source))

    def test_room_written_back_builds_the_same_template(self):
        self.same_templates("source")

    def test_room_through_its_link_builds_the_same_template(self):
        self.same_templates("link")

    def test_game_builds_the_template_levelgen_makes(self):
        for source in self.sources:
            with self.subTest(source=os.path.relpath(source, ROOT)):
                with open(os.path.join(self.work.name, "template", os.path.basename(source))) as f:
                    self.assertEqual(json.load(f), template(source))

    def test_every_source_was_converted(self):
        names = {os.path.splitext(os.path.basename(s))[0] for s in self.sources}
        self.assertEqual(set(self.link_chars), names)


if __name__ == "__main__":
    CONVERT = sys.argv.pop(1)
    unittest.main()
