"""The idea families' rooms and doors: every room can be reached, and the gem lies deep."""

import os
import random
import sys
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))

import designs_ideas  # noqa: E402


class Maze(unittest.TestCase):
    def test_every_room_is_reached_and_the_gem_room_lies_deep(self):
        for seed in range(30):
            for cols, rows in ((2, 2), (3, 2), (3, 3)):
                with self.subTest(seed=seed, cols=cols, rows=rows):
                    rng = random.Random(seed)
                    _, cells, dist, doors, _ = designs_ideas.maze(rng, 0.5, cols, rows, -2.6)
                    self.assertEqual(set(dist), set(cells))
                    self.assertEqual(len(doors), cols * rows - 1)  # a tree: one way to each room
                    far = designs_ideas._deep_room(rng, 1.0, dist)
                    self.assertEqual(dist[far], min(max(dist.values()), 5))



if __name__ == "__main__":
    unittest.main()
