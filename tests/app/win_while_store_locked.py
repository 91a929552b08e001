"""Another process holds the settings store's write lock while the game wins level 3 through its
win popup, and keeps it for longer than the store ever waits. The game plays on: the win is kept
and shows at once, and once the lock is released it is in the file.

    python3 tests/app/win_while_store_locked.py GAME SOURCE_DIR
"""

import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from level3_win import AFTER, BEFORE, stored_progress, write_scripts

HELD_PAST_KEPT = 2.5  # seconds the lock stays after the game has kept its writes: past 2 s
WAIT = 60


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


def main():
    game, source = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="tinderloft-locked-")
    try:
        # The level is won, its progress shows at once; then the run goes on until the file
        # has taken every kept write (the harness releases the lock meanwhile).
        scripts = write_scripts(source, work, [
            {"expect": "keys.LastLevelKey", "equals": AFTER[0]},
            {"expect": "store.keptWrites", "in": [1, 1000]},
            {"expect": "store.keptWrites", "equals": 0, "within": 1200},
        ], allowErrors=True)  # the one line saying the writes were kept
        folder = os.path.join(work, "data")
        subprocess.run([game, "--headless", "--script", scripts["prepare"], "--data-dir", folder],
                       cwd=source, check=True, stdout=subprocess.DEVNULL)
        if stored_progress(folder) != BEFORE:
            raise SystemExit(f"the prepared store holds {stored_progress(folder)}")

        holder = sqlite3.connect(os.path.join(folder, "settings.db"), isolation_level=None)
        holder.execute("BEGIN IMMEDIATE")
        log = os.path.join(folder, "tinderloft.log")
        with tempfile.TemporaryFile("w+") as output:
            child = subprocess.Popen([game, "--headless", "--script", scripts["win"],
                                      "--data-dir", folder], cwd=source, stdout=output,
                                     stderr=subprocess.STDOUT)
            try:
                deadline = time.monotonic() + WAIT
                while "kept, and written again" not in read(log):
                    if child.poll() is not None or time.monotonic() > deadline:
                        raise SystemExit("the game never kept a write the lock held up")
                    time.sleep(0.02)
                time.sleep(HELD_PAST_KEPT)
                if child.poll() is not None:
                    raise SystemExit("the game ended while the lock was held")
                if stored_progress(folder) != BEFORE:
                    raise SystemExit("the file changed while another process held its lock")
                holder.execute("ROLLBACK")
                holder.close()
                code = child.wait(WAIT)
            finally:
                if child.poll() is None:
                    child.kill()
                    child.wait()
            output.seek(0)
            printed = output.read()
        if code != 0:
            raise SystemExit(f"the game exited with {code}:\n{printed}")
        if stored_progress(folder) != AFTER:
            raise SystemExit(f"after the lock went the store holds {stored_progress(folder)}")
        said = read(log)
        if said.count("kept, and written again") != 1 or "kept values stored" not in said:
            raise SystemExit("the log does not say once that writes were kept, then stored")
        print("the win met a held lock, was kept, and was stored once the lock went")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
