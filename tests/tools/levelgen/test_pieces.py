"""The hanging, gliding and falling pieces in a level's source: what is wrong is refused with one
line naming the key, and a gem on a rope swings with its holder from where it stands."""

import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import level_source  # noqa: E402
import template_builder  # noqa: E402

BASE = {"shoulder": [0, -6.6], "hand": [0, -5.4],
        "targets": [{"at": [2, 4]}, {"at": [-2, 4], "kind": "decoy"}]}
GATE = {"kind": "gate", "from": [0, 0], "to": [2, 0], "size": [1, 0.5]}


def _read(extra):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(dict(BASE, **extra), f)
    try:
        return level_source.read_level(f.name, "lv99.json", need_solution=False)
    finally:
        os.unlink(f.name)


def _child(o, name):
    return next(c for c in o["children"] if c["name"] == name)


class PieceSource(unittest.TestCase):
    def test_bad_pieces_are_refused_with_one_line_naming_the_key(self):
        cases = [
            ({"ropes": [{"anchor": [0, 3], "target": 2}]}, "ropes[0].target"),
            ({"ropes": [{"anchor": [0, 3], "target": 3}]}, "ropes[0].target"),
            ({"ropes": [{"anchor": [0, 3], "target": 1}, {"anchor": [1, 3], "target": 1}]},
             "ropes"),
            ({"ropes": [{"anchor": [0, 3], "at": [0, 3]}]}, "ropes[0].anchor"),
            ({"ropes": [{"anchor": [0, 3], "at": [1, 3], "size": 0}]}, "ropes[0].size"),
            ({"ropes": [{"anchor": [0, 3], "at": [1, 3], "lenght": 2}]}, "ropes[0].lenght"),
            ({"gliders": [dict(GATE, kind="door")]}, "gliders[0].kind"),
            ({"gliders": [dict(GATE, saw=True)]}, "gliders[0].saw"),
            ({"gliders": [dict(GATE, delay=-1)]}, "gliders[0].delay"),
            ({"gliders": [dict(GATE, duration=0)]}, "gliders[0].duration"),
            ({"gliders": [dict(GATE, size=[1, 0])]}, "gliders[0].size"),
            ({"drops": [{"at": [0, 5], "gravity": 0}]}, "drops[0].gravity"),
        ]
        for extra, key in cases:
            with self.subTest(key=key):
                with self.assertRaises(level_source.SourceError) as caught:
                    _read(extra)
                self.assertIn(f": {key}: ", str(caught.exception))
                self.assertNotIn("\n", str(caught.exception))

    def test_a_gem_on_a_rope_swings_with_its_holder_from_where_it_stands(self):
        template = template_builder.build(_read({"ropes": [{"anchor": [0, 4], "target": 1}]}))
        holder = _child(_child(template, "Targets"), "Gem1")
        gem = _child(holder, "target")
        # The holder is the body, at the gem's place; the gem sits at its centre, so the gem's
        # path stays what the hand and the win pose name.
        self.assertEqual(holder["transform"]["position"], [2, 4])
        self.assertNotIn("position", gem.get("transform", {}))
        self.assertIn("RigidBody", [c["type"] for c in holder["components"]])
        rope = _child(_child(template, "Pieces"), "Rope1")
        tie = next(c for c in rope["components"] if c["type"] == "RopeDJ")
        self.assertEqual(tie["connectedObject"], "Targets/Gem1")
        self.assertNotIn("children", rope, "the rope clears its children when it wakes")

    def test_only_a_marked_weight_moves_off_the_trap_layer(self):
        for marked in (False, True):
            with self.subTest(ignoreCasts=marked):
                template = template_builder.build(_read({"ropes": [
                    {"anchor": [0, 3], "at": [1.5, 3], "ignoreCasts": marked}]}))
                weight = _child(_child(template, "Pieces"), "Weight1")
                kinds = [c["type"] for c in weight["components"]]
                self.assertEqual("RopeIgnoreLayerResetter" in kinds, marked)
                self.assertEqual(weight["tag"], "Player")


if __name__ == "__main__":
    unittest.main()
