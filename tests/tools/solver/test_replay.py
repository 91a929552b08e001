"""The replay reads each level's result from the output of the one game process that played its
share: a level the game says it lost is named with its first failure, and a level the game never
reached (the process died before it) is not counted as won."""

import os
import stat
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import replay  # noqa: E402

# Plays a.json and b.json the way the game frames them, then dies before c.json.
FAKE_GAME = """#!/bin/sh
echo '== a.json'
echo '[0] a log line'
echo '== a.json: passed'
echo '== b.json'
echo '[0] == not a marker: a log line may hold anything after its frame'
echo '== b.json: failed (exit code 1): b.json: steps[2] (expectLog): no line containing "Won"'
echo '== c.json'
echo 'Segmentation fault' >&2
exit 139
"""


class PlayTest(unittest.TestCase):
    def test_each_level_gets_its_own_result(self):
        with tempfile.TemporaryDirectory() as folder:
            game = os.path.join(folder, "game")
            with open(game, "w", encoding="utf-8") as f:
                f.write(FAKE_GAME)
            os.chmod(game, stat.S_IRWXU)
            results = replay.play(game, folder, [(1, "a.json"), (2, "b.json"), (3, "c.json")])
        self.assertEqual(results, [
            (1, "a.json", None),
            (2, "b.json", 'b.json: steps[2] (expectLog): no line containing "Won"'),
            (3, "c.json", "not played: the game ended with exit code 139 (Segmentation fault)"),
        ])

    def test_a_game_given_one_script_is_judged_by_its_exit_code(self):
        # The game frames a script's output only when it plays several.
        for code, why in ((0, None), (1, "a.json: steps[7] (expectLog)")):
            with self.subTest(code=code), tempfile.TemporaryDirectory() as folder:
                game = os.path.join(folder, "game")
                with open(game, "w", encoding="utf-8") as f:
                    f.write(f"#!/bin/sh\necho '[0] a log line'\n"
                            f"[ {code} = 0 ] || echo 'a.json: steps[7] (expectLog)' >&2\n"
                            f"exit {code}\n")
                os.chmod(game, stat.S_IRWXU)
                self.assertEqual(replay.play(game, folder, [(1, "a.json")]),
                                 [(1, "a.json", why)])


if __name__ == "__main__":
    unittest.main()
