#!/usr/bin/env python3
"""The same script played headless many times at once, more runs than the machine has cores,
must give the same bytes every time: the whole printed log (the services' lines included), the
snapshot after it and the picture of the last frame. Played twice: with the services online
against one local services backend that all the runs share (remote configuration with a
promotion document, its videos, the analytics collector, push messaging), and offline
(TL_SERVICES_OFFLINE=1: remote configuration alone, which has no address).

    python3 tests/app/replays_side_by_side.py GAME BACKEND SOURCE_DIR [SCRIPT] [RUNS]

SCRIPT defaults to tests/scenarios/levels/lv3_win.json, RUNS to 24 or twice the cores.

Prints how many runs of each kind were identical; for each run that differs, the first line
where its output leaves the first run's. The exit code is 1 when any run differs or fails.
"""

import json
import os
import subprocess
import sys
import tempfile

from first_difference import first_difference

# The promotion document names two videos that the backend serves, so the online runs also
# download them while the level plays.
BACKEND = {
    "config": {
        "adduration": "20",
        "ad_inhouse": "1-{backend}/videos/promo_kiteway.mp4-https://example.org/kiteway-Kiteway;"
                      "2-{backend}/videos/promo_rivets.mp4-https://example.org/rivets-Rivets",
    },
    "videos": "content/video",
}
# Small pictures: each run renders every frame, and the point is the bytes, not the size.
PICTURE = ["--width", "180", "--height", "320"]


def start_backend(backend, folder, source):
    settings = os.path.join(folder, "backend.json")
    with open(settings, "w", encoding="utf-8") as f:
        json.dump(BACKEND, f)
    server = subprocess.Popen([backend, "--port", "0", "--scenario", settings], cwd=source,
                              stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline().split()
    if first[:2] != ["listening", "on"]:
        server.kill()
        raise SystemExit("the services backend did not start")
    return server, first[2]


def play_at_once(game, source, script, runs, env, folder):
    """[(exit code, output, errors, picture bytes)] of runs started together."""
    started = []
    for i in range(runs):
        picture = os.path.join(folder, f"run{i}.png")
        started.append((picture, subprocess.Popen(
            [game, "--headless", "--script", script, "--screenshot", picture] + PICTURE,
            cwd=source, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)))
    results = []
    for picture, process in started:
        out, err = process.communicate()
        pixels = b""
        if os.path.exists(picture):
            with open(picture, "rb") as f:
                pixels = f.read()
        results.append((process.returncode, out, err, pixels))
    return results


def compare(kind, results):
    code, out, err, pixels = results[0]
    failed = 0
    if code != 0:
        print(f"{kind}: run 1 failed (exit code {code}): {err.decode(errors='replace')[:400]}",
              file=sys.stderr)
        failed += 1
    if not pixels:
        print(f"{kind}: run 1 wrote no picture", file=sys.stderr)
        failed += 1
    identical = 1
    for n, (c, o, _, p) in enumerate(results[1:], start=2):
        why = []
        if c != code:
            why.append(f"exit code {c}, the first run's {code}")
        if o != out:
            why.append("output differs at " + first_difference(out, o, "the first run has"))
        if p != pixels:
            why.append("the picture differs")
        if why:
            print(f"{kind}: run {n}: " + "; ".join(why), file=sys.stderr)
        else:
            identical += 1
    print(f"{kind}: {identical} of {len(results)} runs identical")
    return failed + len(results) - identical


def main():
    game, backend, source = (os.path.abspath(a) for a in sys.argv[1:4])
    script = sys.argv[4] if len(sys.argv) > 4 else "tests/scenarios/levels/lv3_win.json"
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else max(24, 2 * (os.cpu_count() or 1))
    env = {k: v for k, v in os.environ.items()
           if k not in ("TINDERLOFT_SERVICES", "TL_SERVICES_OFFLINE")}
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        server, base = start_backend(backend, folder, source)
        try:
            online = play_at_once(game, source, script, runs, dict(env, TINDERLOFT_SERVICES=base),
                                  folder)
        finally:
            server.terminate()
            server.wait()
        failed += compare("online", online)
        if b"File Saved!" not in online[0][1]:
            print("online: the promotion videos were not downloaded", file=sys.stderr)
            failed += 1
        offline = play_at_once(game, source, script, runs, dict(env, TL_SERVICES_OFFLINE="1"),
                               folder)
        failed += compare("offline", offline)
        # TL_SERVICES_OFFLINE=1 leaves the ad network out (push and analytics too): its first
        # line is in the online runs' log alone.
        started = b"ads: network started"
        if started not in online[0][1]:
            print("online: the ad network did not start", file=sys.stderr)
            failed += 1
        if started in offline[0][1]:
            print("offline: the ad network started though TL_SERVICES_OFFLINE=1", file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
