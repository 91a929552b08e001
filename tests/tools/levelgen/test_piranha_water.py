"""Every piranha of the shipped levels stays in its pond below the water line: the water's
picture reaches down past the fish where it rests at the bottom of its dive, and the fish
starts inside it."""

import glob
import json
import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
PIXELS_PER_UNIT = 100


def _svg_height(art):
    with open(os.path.join(ROOT, "content", "art", art + ".svg")) as f:
        return float(re.search(r'height="([0-9.]+)"', f.read()).group(1)) / PIXELS_PER_UNIT


def _walk(o, at=(0.0, 0.0)):
    t = o.get("transform") or {}
    p = t.get("position", [0, 0])
    here = (at[0] + p[0], at[1] + p[1])
    yield o, here
    for child in o.get("children", []):
        yield from _walk(child, here)


class PiranhaWater(unittest.TestCase):
    def test_the_fish_never_leaves_the_water_below_the_line(self):
        ponds = 0
        for path in sorted(glob.glob(os.path.join(ROOT, "content", "Level", "lv*.json"))):
            with open(path) as f:
                level = json.load(f)
            for trap, _ in _walk(level):
                if not any(c.get("type") == "PiranhaTrap" for c in trap.get("components", [])):
                    continue
                ponds += 1
                parts = {o["name"]: (o, at) for o, at in _walk(trap)}
                water, water_at = parts["Water"]
                fish, fish_at = parts["Fish"]
                stretch = (water.get("transform") or {}).get("scale", [1, 1])[1]
                half = _svg_height("water") * stretch / 2
                fish_half = _svg_height("piranha_a") * fish["transform"]["scale"][1] / 2
                rest = parts["Down"][1][1]
                name = f'{os.path.basename(path)}: {trap["name"]}'
                self.assertLessEqual(water_at[1] - half, rest - fish_half, name + ": rests below its pond")
                self.assertLessEqual(water_at[1] - half, fish_at[1] - fish_half, name + ": starts below its pond")
                self.assertGreaterEqual(water_at[1] + half, parts["Zero"][1][1], name + ": water line above the pond")
        self.assertGreater(ponds, 0)


if __name__ == "__main__":
    unittest.main()
