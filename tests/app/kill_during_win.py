"""The game headless wins level 3 through its win popup and is SIGKILLed at a random instant,
again and again. After every kill the settings store must pass SQLite's integrity check and
hold either the progress from before the win or the progress after it, never a mix.

    python3 tests/app/kill_during_win.py GAME SOURCE_DIR [RUNS]
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from level3_win import AFTER, BEFORE, stored_progress, write_scripts


def main():
    game, source = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    # CI's two cores trade part of the thousand for time (.ci/run sets it).
    runs = int(os.environ.get("TL_KILL_RUNS", runs))
    work = tempfile.mkdtemp(prefix="tinderloft-kill-")
    try:
        # Every kill lands in the win and never in the setting-up of the keys.
        scripts = write_scripts(source, work)
        pristine = os.path.join(work, "pristine")
        subprocess.run([game, "--headless", "--script", scripts["prepare"], "--data-dir",
                        pristine], cwd=source, check=True, stdout=subprocess.DEVNULL)
        if stored_progress(pristine, check_integrity=True) != BEFORE:
            raise SystemExit(f"the prepared store holds {stored_progress(pristine)}")

        # A whole run, uninterrupted, gives the span the kills are spread over.
        shutil.copytree(pristine, os.path.join(work, "whole"))
        started = time.monotonic()
        subprocess.run([game, "--headless", "--script", scripts["win"], "--data-dir",
                        os.path.join(work, "whole")], cwd=source, check=True,
                       stdout=subprocess.DEVNULL)
        whole = time.monotonic() - started
        if stored_progress(os.path.join(work, "whole"), check_integrity=True) != AFTER:
            raise SystemExit("a whole run did not store the progress after the win")
        rng = random.Random(20261224)
        seen = {BEFORE: 0, AFTER: 0}
        for run in range(runs):
            folder = os.path.join(work, f"run{run}")
            shutil.copytree(pristine, folder)
            child = subprocess.Popen([game, "--headless", "--script", scripts["win"],
                                      "--data-dir", folder], cwd=source,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, whole * 1.1))
            child.send_signal(signal.SIGKILL)
            child.wait()
            progress = stored_progress(folder, check_integrity=True)
            if progress not in seen:
                raise SystemExit(f"run {run}: the store holds {progress}, a mix of "
                                 f"{BEFORE} and {AFTER}")
            seen[progress] += 1
            shutil.rmtree(folder)
        print(f"{runs} kills: {seen[BEFORE]} kept the progress before the win, "
              f"{seen[AFTER]} the progress after it; none tore it")
        if seen[AFTER] == 0 or seen[BEFORE] == 0:
            raise SystemExit("no kill landed on one side of the win: the timing is off")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
