"""The solver keeps a path only when the game passes it on every screen: the game's own and the
taller phones', where a level is shrunk and plays quicker. A tall screen is played only for the
scripts that passed the screens before it, so a path lost on the first costs one game."""

import concurrent.futures
import os
import stat
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "solver"))

import solve  # noqa: E402

# Logs each run's screen height (or "default") and script names to $LOG; a script holding
# "short" fails everywhere, one holding "tall_only" fails on the 2400 pixels high screen.
FAKE_GAME = """#!/bin/sh
height=default
prev=
for a in "$@"; do
  [ "$prev" = --height ] && height=$a
  prev=$a
done
fails() { grep -q short "$1" || { [ "$height" = 2400 ] && grep -q tall_only "$1"; }; }
several=0
[ "$(echo "$@" | grep -o -- --script | wc -l)" -gt 1 ] && several=1
code=0
for a in "$@"; do
  case "$a" in *.json)
    echo "$height $(cat "$a")" >> "$LOG"
    if [ $several = 1 ]; then
      echo "== $a"
      if fails "$a"; then echo "== $a: failed (exit code 1): lost"; else echo "== $a: passed"; fi
    elif fails "$a"; then code=1; fi;;
  esac
done
exit $code
"""


class ScreensTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        game = os.path.join(self.folder.name, "game")
        with open(game, "w", encoding="utf-8") as f:
            f.write(FAKE_GAME)
        os.chmod(game, stat.S_IRWXU)
        self.log = os.path.join(self.folder.name, "log")
        self.saved = solve.GAME, solve.GAME_ENV
        solve.GAME = game
        solve.GAME_ENV = dict(os.environ, LOG=self.log)

    def tearDown(self):
        solve.GAME, solve.GAME_ENV = self.saved
        self.folder.cleanup()

    def played(self):
        with open(self.log, encoding="utf-8") as f:
            return sorted(line.split() for line in f.read().splitlines())

    def test_a_path_counts_only_when_it_passes_every_screen(self):
        scripts = ["won", "short", "tall_only"]
        workdir = self.folder.name
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            runs = {"one game a script": lambda: [solve.play(s, workdir) for s in scripts],
                    "several to a game": lambda: solve.play_all(scripts, pool, workdir)}
            for name, run in runs.items():
                with self.subTest(name):
                    if os.path.exists(self.log):
                        os.remove(self.log)
                    self.assertEqual(run(), [True, False, False])
                    # The short path, lost on the game's own screen, is not played again.
                    self.assertEqual(self.played(), sorted([
                        ["default", '"won"'], ["default", '"short"'], ["default", '"tall_only"'],
                        ["2160", '"won"'], ["2160", '"tall_only"'],
                        ["2340", '"won"'], ["2340", '"tall_only"'],
                        ["2400", '"won"'], ["2400", '"tall_only"']]))

    def test_the_figures_are_the_game_screens_own(self):
        self.assertTrue(solve.play("tall_only", self.folder.name, solve.DEFAULT_SCREEN))
        self.assertEqual(self.played(), [["default", '"tall_only"']])


if __name__ == "__main__":
    unittest.main()
