"""The game as a process on its data folder: a second copy on the folder says so in one line and
exits 1 (also after the first was killed with SIGKILL, when it starts normally instead), and
every stop signal shuts the game down as a closed window does, leaving neither the push socket
nor the store's write-ahead log behind.

    python3 tests/app/one_game_per_folder.py GAME SOURCE_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

GAME = SOURCE = None
WAIT = 30  # seconds any one step may take


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


class GameOnFolder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tinderloft-folder-")
        self.games = []

    def tearDown(self):
        for game in self.games:
            if game.poll() is None:
                game.kill()
                game.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        """The game headless until stopped, with its services up (push socket included)."""
        env = dict(os.environ)
        env.pop("TL_SERVICES_OFFLINE", None)
        # A file, not a pipe: nobody reads the log while the game runs, and a full pipe would
        # stall it.
        self.output = tempfile.TemporaryFile("w+")
        self.addCleanup(self.output.close)
        game = subprocess.Popen([GAME, "--headless", "--data-dir", self.folder], cwd=SOURCE,
                                stdout=subprocess.DEVNULL, stderr=self.output, env=env)
        self.games.append(game)
        wait_for(lambda: os.path.exists(self.path("push.sock")) or game.poll() is not None,
                 "the game to open its push socket")
        self.assertIsNone(game.poll(), self.printed())
        return game

    def printed(self):
        self.output.seek(0)
        return self.output.read()

    def second_copy(self):
        return subprocess.run([GAME, "--headless", "--frames", "5", "--data-dir", self.folder],
                              cwd=SOURCE, capture_output=True, text=True, timeout=WAIT)

    def test_a_second_copy_says_so_in_one_line_and_exits_1(self):
        first = self.start()
        with open(self.path("tinderloft.log")) as f:
            log_before = f.read()
        second = self.second_copy()
        self.assertEqual(second.returncode, 1, second.stderr)
        lines = second.stderr.splitlines()
        self.assertEqual(len(lines), 1, second.stderr)
        self.assertIn(f"data folder {self.folder} is in use by another copy of the game "
                      f"(process {first.pid}); quitting", lines[0])
        self.assertEqual(second.stdout, "")
        # The first goes on with its own socket, log and store.
        self.assertIsNone(first.poll())
        self.assertTrue(os.path.exists(self.path("push.sock")))
        with open(self.path("tinderloft.log")) as f:
            self.assertTrue(f.read().startswith(log_before))
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(WAIT), 0)
        with open(self.path("tinderloft.log")) as f:
            self.assertNotIn("in use", f.read())

    def test_after_the_first_is_killed_the_next_copy_starts(self):
        first = self.start()
        first.send_signal(signal.SIGKILL)
        first.wait(WAIT)
        # The killed game left its socket and lock file; neither keeps the next one out.
        self.assertTrue(os.path.exists(self.path("tinderloft.lock")))
        after = self.second_copy()
        self.assertEqual(after.returncode, 0, after.stderr)
        self.assertNotIn("in use", after.stderr)

    def test_every_stop_signal_shuts_the_game_down_cleanly(self):
        for stop in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=stop.name):
                game = self.start()
                wait_for(lambda: os.path.exists(self.path("settings.db-wal")),
                         "the store to be open")
                game.send_signal(stop)
                self.assertEqual(game.wait(WAIT), 0, self.printed())
                self.assertIn("stopped after", self.printed())
                left = sorted(set(os.listdir(self.folder)) & {"push.sock", "settings.db-wal"})
                self.assertEqual(left, [])


if __name__ == "__main__":
    GAME, SOURCE = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
