#!/usr/bin/env python3
"""Several scripts played by one game process (--script given once each) must each print the
same bytes as when played alone, and a script that fails among passing ones must fail the run
and name itself while the others still play.

    python3 tests/app/scripts_in_one_process.py GAME SOURCE_DIR

The scripts that must match their lone runs touch different state a run leaves behind: a screen
of its own size, a won level, a restart on stored progress, a lost level, a special level,
and the draws of a seeded random source.
"""

import os
import subprocess
import sys
import tempfile

from first_difference import first_difference

ALIKE = [
    # First, so that a screen size kept from it would show in every script after it.
    "tests/scenarios/screens/arm_narrows_with_the_level_on_tall_screens.json",
    "tests/scenarios/levels/lv3_win.json",
    "tests/scenarios/screens/relaunch_after_win.json",
    "tests/scenarios/levels/lv12_lose_mine.json",
    "tests/scenarios/levels/special_night_bridge_win.json",
    "tests/scenarios/home_play_button.json",
    # Last, after the others have drawn from the random source.
    "tests/app/scripts_in_one_process/win_draws_of_seed_1.json",
]

NEVER_SAID = '{"steps": [{"wait": 0.1}, {"expectLog": "NeverSaid", "within": 0.1}]}'


def play(game, source, scripts):
    done = subprocess.run([game, "--headless"] + [a for s in scripts for a in ("--script", s)],
                          cwd=source, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace")


def blocks(out, scripts):
    """{script: (its output, its closing result)} from one process's output."""
    lines = out.split(b"\n")
    found = {}
    at = 0
    for script in scripts:
        opening = f"== {script}".encode()
        if opening not in lines[at:]:
            break
        start = lines.index(opening, at) + 1
        end = start
        while not lines[end].startswith(opening + b": "):
            end += 1
        found[script] = (b"\n".join(lines[start:end]) + b"\n",
                         lines[end][len(opening) + 2:].decode())
        at = end + 1
    return found


def check_alike(game, source):
    problems = []
    code, out, err = play(game, source, ALIKE)
    if code != 0:
        problems.append(f"together: exit code {code}: {err[:400]}")
    together = blocks(out, ALIKE)
    for script in ALIKE:
        alone_code, alone_out, alone_err = play(game, source, [script])
        if alone_code != 0:
            problems.append(f"{script} alone: exit code {alone_code}: {alone_err[:400]}")
        if script not in together:
            problems.append(f"{script}: not played together")
            continue
        output, result = together[script]
        if output != alone_out:
            problems.append(f"{script}: together differs at {first_difference(alone_out, output, 'alone')}")
        if result != "passed":
            problems.append(f"{script}: together {result!r}")
    return problems


def check_failing(game, source, folder):
    never_said = os.path.join(folder, "never_said.json")
    with open(never_said, "w", encoding="utf-8") as f:
        f.write(NEVER_SAID)
    missing = os.path.join(folder, "missing.json")
    kill = "tests/scenarios/runner/kill_keeps_durable_writes.json"
    won = ["tests/scenarios/levels/lv1_win.json", "tests/scenarios/levels/lv2_win.json"]
    # (scripts, exit code, {script: what its closing line must start with}, stderr must hold)
    cases = [
        ([won[0], never_said, won[1]], 1,
         {won[0]: "passed", never_said: f"failed (exit code 1): {never_said}: steps[1]",
          won[1]: "passed"},
         f'{never_said}: steps[1] (expectLog): no log line containing "NeverSaid"'),
        ([missing, won[0]], 2,
         {missing: f"failed (exit code 2): {missing}: cannot read", won[0]: "passed"},
         f"{missing}: cannot read"),
        # A kill would replace the process and lose the scripts after it: it fails instead.
        ([kill, won[0]], 1,
         {kill: f"failed (exit code 1): {kill}: steps[3] (kill): this run cannot end its process",
          won[0]: "passed"},
         f"{kill}: 1 failure(s)"),
    ]
    problems = []
    for scripts, want_code, want_results, want_err in cases:
        code, out, err = play(game, source, scripts)
        name = " ".join(os.path.basename(s) for s in scripts)
        if code != want_code:
            problems.append(f"{name}: exit code {code}, wanted {want_code}")
        if want_err not in err:
            problems.append(f"{name}: stderr lacks {want_err!r}: {err[:400]!r}")
        results = blocks(out, scripts)
        for script, want in want_results.items():
            got = results.get(script, (b"", "not played"))[1]
            if not got.startswith(want):
                problems.append(f"{name}: {script} closed with {got!r}, wanted {want!r}")
    return problems


def main():
    game, source = (os.path.abspath(a) for a in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        problems = check_alike(game, source) + check_failing(game, source, folder)
    for line in problems:
        print(line, file=sys.stderr)
    print(f"scripts in one process: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
