"""The replay reads each level's result from the output of the one game process that played its
share: a level the game says it lost is named with its first failure, and a level the game never
reached (the process died before it) is not counted as won. A designed level's losing script
that is not lost, on either screen the replay plays, fails the replay, and so does a designed
level that could be lost and has no losing script."""

import contextlib
import io
import json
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


# Passes every script but lv1's losing one on a 2400 pixels high screen (a tall phone, where
# its trap misses), framing each as the game does with several.
FAKE_GAME_LOSING = """#!/bin/sh
case "$*" in *"--height 2400"*) tall=1;; *) tall=0;; esac
for a in "$@"; do
  case "$a" in *.json)
    echo "== $a"
    case "$tall $a" in "1 "*lv1_lose_*)
        echo "== $a: failed (exit code 1): no log line containing Fail 01";;
      *) echo "== $a: passed";; esac;;
  esac
done
"""


class LosingScriptsTest(unittest.TestCase):
    def test_a_losing_script_not_lost_and_a_missing_one_fail(self):
        sources = {1: {"traps": [{"kind": "saw", "at": [0, 0]}]},  # its losing script won
                   2: {"hazards": [{"kind": "beacon", "at": [0, 0]}]},  # has none
                   3: {"walls": [{"at": [0, 0], "size": [2, 0.6]}]},  # cannot be lost
                   4: {"traps": [{"kind": "saw", "at": [0, 0]}]}}  # lost as it says
        with tempfile.TemporaryDirectory() as root:
            for folder in ("content/levels", "content/Level", "tests/replay/levels"):
                os.makedirs(os.path.join(root, folder))
            with open(os.path.join(root, "content", "SpecialLevel.json"), "w") as f:
                json.dump({"specialLevels": []}, f)
            for n, source in sources.items():
                for path, text in ((f"content/levels/lv{n}.json", json.dumps(source)),
                                   (f"content/Level/lv{n}.json", "{}"),
                                   (f"tests/replay/levels/lv{n}_win.json", "{}")):
                    with open(os.path.join(root, path), "w") as f:
                        f.write(text)
            for n in (1, 4):
                with open(os.path.join(root, f"tests/replay/levels/lv{n}_lose_straight.json"),
                          "w") as f:
                    f.write("{}")
            game = os.path.join(root, "game")
            with open(game, "w") as f:
                f.write(FAKE_GAME_LOSING)
            os.chmod(game, stat.S_IRWXU)
            errors, out = io.StringIO(), io.StringIO()
            with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(out):
                code = replay.main(["--game", game, "--root", root, "--jobs", "2"])
        self.assertEqual(code, 1)
        lines = sorted(line.split(" (")[0] for line in errors.getvalue().splitlines())
        # Every script is played on both screens, and a failure names the screen it was on.
        self.assertEqual(lines, ["level 1: not lost at 1080x2400 as its losing script says",
                                 "level 2: designed, but has no losing script"])
        self.assertIn("at 1080x1920 4 of 4 levels won, 2 of 2 losing scripts lost; "
                      "at 1080x2400 4 of 4 levels won, 1 of 2 losing scripts lost", out.getvalue())


if __name__ == "__main__":
    unittest.main()
