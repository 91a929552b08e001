#!/usr/bin/env python3
"""solve_room: what the editor's Solve button runs, on a room written as DIR/lv1.json.

    python3 tools/solver/solve_room.py DIR

First the solver's search for a winning path (tools/solver/solve.py --sources DIR), whose line
gives the path; then, on the room as it now stands with that path, the depth measure that
solve.py --depth takes of a shipped level (tools/solver/depth.py): the fewest legs of a winning
path and the share of the plausible paths that win, printed as --depth prints it:

    DIR/lv1.json: won in 2 legs, robustness 0.83: [[0, -5.4], [2, 0], [0, 3]]
    DIR/lv1.json: legs 2, win share 0.412

The room is played from a scratch copy of the content folder, so nothing shipped changes.
"""

import concurrent.futures
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Python finds solve and depth beside this script; solve puts tools/levelgen on the path.
import solve  # noqa: E402
import depth  # noqa: E402
import level_source  # noqa: E402

JOBS = 2  # games played at once: the editor keeps running beside them


def main(argv):
    if len(argv) != 1:
        print("usage: solve_room.py DIR", file=sys.stderr)
        return 2
    folder = argv[0]
    found = solve.main(["1", "--sources", folder, "--jobs", str(JOBS)])
    if found != 0:
        return found
    source = os.path.join(folder, "lv1.json")
    with tempfile.TemporaryDirectory() as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        solve.CONTENT = os.path.join(workdir, "content")
        shutil.copytree(os.path.join(ROOT, "content"), solve.CONTENT)
        solve.GAME_ENV = dict(os.environ, TL_CONTENT_DIR=solve.CONTENT)
        level = level_source.read_level(source, source, need_solution=True)
        solve.write_template(level, False)
        record, solution_won = solve.measure_depth(level, 1, pool, workdir)
    if record["legs"] is None:
        # On a tight timed room the path as the source keeps it (rounded to hundredths) can
        # lose where the solver's own won: its legs still stand, the set's share is what it is.
        record["legs"] = depth.legs(level["solution"])
        record["timed"] = depth.timed(level["solution"])
    print(f"{source}: legs {record['legs']}{' timed' if record['timed'] else ''}, "
          f"win share {record['winShare']:.3f}", flush=True)
    if not solution_won:
        print(f"{source}: its recorded solution does not win", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
