#!/usr/bin/env python3
"""solve: finds a finger path that wins a level, by playing the real game headless.

    python3 tools/solver/solve.py lv60 lv61 special/ice_guard    solve these levels
    python3 tools/solver/solve.py 48-270 --unsolved               every level without a path
    python3 tools/solver/solve.py 48-270 --redesign 3             also draw new designs for
                                                                  levels it cannot win
    python3 tools/solver/solve.py 1-270 --depth                   measure how much thought
                                                                  each solved level asks for
    python3 tools/solver/solve.py 48-270 --losses                 a losing path for each
                                                                  designed level

For each level, a planner (tools/solver/planner.py) proposes finger paths through free space,
round the walls and clear of the traps, in several shapes; each is played by the game
(build/release/app/tinderloft --headless, at most --jobs at a time) until one wins; when none
does, the likeliest are played again with the finger holding still once along the way, for hold
lengths timed to the level's timed hazards (a watching figure, lamps, smoke, a beam). Then the
winning path is played again with small random changes (its turns moved, the finger faster or
slower, a pause before it starts); the share of those that still win is the level's robustness,
the measure of how forgiving it is. A path wins only when it wins on the game's 1080 by 1920
screen and on phones taller than 9:16 (SCREENS), where the level is shrunk and plays a little
quicker, since the level's hint shows it on every phone. Path and robustness go into the level's source, from which
tools/levelgen/levelgen.py makes the winning scenario that CI replays.

--depth plays a fixed set of plausible paths on each solved level (tools/solver/depth.py) and
writes what they show into its source as "depth": the fewest legs of a winning path, whether it
needs a hold, and the share of the set that wins. --losses gives each designed level the losing
script of its most direct path that loses (the straight stroke, when a trap takes it), as the
source's "losses", from which levelgen makes lvN_lose_NAME.json.
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
sys.path.insert(0, HERE)

import depth  # noqa: E402
import designs  # noqa: E402
import level_source  # noqa: E402
import levelgen  # noqa: E402
import pieces_plan  # noqa: E402
import planner  # noqa: E402
import replay  # noqa: E402
import scenarios  # noqa: E402
import template_builder  # noqa: E402

GAME = os.path.join(ROOT, "build", "release", "app", "tinderloft")
TRIALS = 30  # perturbed replays behind each robustness figure
# World units: how far a perturbation moves each turn of the path, a third of the trials each;
# the wide ones tell a tight level from a roomy one, the narrow ones a tight one from a cruel one.
TURN_JITTERS = (0.3, 0.6, 0.9)
SPEED_JITTER = 0.3  # the finger's speed changes by up to this share
START_JITTER = 0.6  # seconds the finger may wait before it starts
# Where the templates the trials play are written; --sources plays them from a scratch copy.
CONTENT = os.path.join(ROOT, "content")
GAME_ENV = None


def trial_script(number, path, speed=scenarios.FINGER_SPEED, pause=0.0):
    """The shortest script that tells a win: load the level, drag, wait for "Complete NN".
    pause: seconds to wait before the finger goes down (a timed hazard's moment, or a player
    slow to start)."""
    text = scenarios.level_text(number)
    steps = scenarios.start_steps(number) + [
        {"expectLog": f"LevelLoaded_{text}", "within": 1}, {"wait": 0.3 + pause}]
    steps += scenarios.drag(path, speed)
    home = (scenarios.GRAB_TIME + scenarios._length(path) / scenarios.PULL_BACK_SPEED
            + scenarios.HOME_TO_WIN)
    steps.append({"expectLog": f"Complete {text}", "within": round(home + scenarios.SLACK, 2)})
    keys = dict(scenarios.SECOND_RUN, CurrentLevelKey=number, LastLevelKey=number)
    return {"scene": "Main", "data": {"fresh": True, "keys": keys}, "steps": steps}


# The headless screens (width, height in pixels) a path must pass on before it is a level's
# solution or its losing script: the game's own 1080 by 1920 (None) first, then phones taller
# than 9:16. There the level is shrunk to fit the width, while the pull-back home, the hazards
# and gravity keep their world speeds, so the level plays a little quicker in its own units and a
# path that clears a trap by a hair on the first screen can lose on the tallest. A level's hint
# shows its solution, so the solution has to hold on every phone.
SCREENS = (None, (1080, 2160), (1080, 2340), (1080, 2400))
DEFAULT_SCREEN = (None,)  # the robustness and depth figures, comparable from level to level


def _screen_options(screen):
    return ["--width", str(screen[0]), "--height", str(screen[1])] if screen else []


def play(script, workdir, screens=SCREENS):
    """True when the game passes the script (wins it, for a trial) on every screen of screens;
    each screen is played only once the one before it passed, so a candidate that fails on the
    first costs one game."""
    fd, path = tempfile.mkstemp(suffix=".json", dir=workdir)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(script, f)
    try:
        for screen in screens:
            command = [GAME, "--headless"] + _screen_options(screen) + ["--script", path]
            run = subprocess.run(command, cwd=ROOT, env=GAME_ENV, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, timeout=60)
            if run.returncode != 0:
                return False
        return True
    except subprocess.TimeoutExpired:
        return False
    finally:
        os.unlink(path)


SCRIPTS_PER_GAME = 16  # trials one game process plays one after another


def play_all(scripts, pool, workdir, screens=SCREENS):
    """[True when the game passes it on every screen of screens] for every script, several to
    a game process; a later screen plays only the scripts that passed on the ones before."""
    paths = []
    for script in scripts:
        fd, path = tempfile.mkstemp(suffix=".json", dir=workdir)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump(script, f)
        paths.append(path)
    passed = [True] * len(paths)
    try:
        for screen in screens:
            left = [(k, path) for k, path in enumerate(paths) if passed[k]]
            batches = [left[k:k + SCRIPTS_PER_GAME] for k in range(0, len(left), SCRIPTS_PER_GAME)]
            for results in pool.map(lambda batch: replay.play(GAME, ROOT, batch, screen, GAME_ENV),
                                    batches):
                for k, _, why in results:
                    passed[k] = why is None
    finally:
        for path in paths:
            os.unlink(path)
    return passed


def perturbed(path, rng, jitter):
    """The path with every turn after the first point moved up to jitter (the first is where
    the finger lands on the hand, which a player hits well enough)."""
    out = [path[0]]
    for p in path[1:]:
        moved = (round(p[0] + rng.uniform(-jitter, jitter), 2),
                 round(p[1] + rng.uniform(-jitter, jitter), 2))
        out.append(moved + tuple(p[2:]))
    return out


def write_template(level, special):
    """The level's template as the game will load it; the winning path only changes its hint,
    which no trial shows, and levelgen writes it again once the path is known."""
    folder = "SpecialLevel" if special else "Level"
    with open(os.path.join(CONTENT, folder, level["name"] + ".json"), "w",
              encoding="utf-8") as f:
        f.write(levelgen.as_text(template_builder.build(level)))


TWO_POINT_DETOURS = 24  # for each of the planner's margins, when nothing simpler wins
NUDGES = (0.15, 0.3)  # world units a recorded solution's turns move, when nothing else wins
NUDGED_PATHS = 20  # of each
TIMED_PATHS = 3  # the untimed paths that get holds when none of them wins as it is
HOLDS = (0.5, 1.0, 2.0, 3.0)  # seconds, when no hazard gives a period of its own


def _period(hazard):
    """Seconds after which a hazard is back where it was, or None for one that keeps still."""
    kind = hazard["kind"]
    if kind in ("watcher", "laser", "flames", "thorn"):
        return hazard["speed"]
    if kind == "shuttle":
        return 2 * (math.dist(hazard["at"], hazard["to"]) / hazard["speed"] + hazard["pause"])
    return None


def holds_for(level):
    """Hold lengths worth trying: shares of each timed hazard's period, shortest first."""
    periods = [p for p in map(_period, level.get("hazards", [])) if p]
    periods += [g["delay"] for g in level.get("lamps", [])]
    periods += [g["start"] for g in level.get("smoke", [])]
    periods += pieces_plan.periods(level)
    if not periods:
        return HOLDS
    return tuple(sorted({round(p * f, 1) for p in periods for f in (0.3, 0.6, 1.0, 1.3, 1.6)}))


def _first_win(paths, number, pool, workdir):
    for start in range(0, len(paths), pool._max_workers):
        batch = paths[start:start + pool._max_workers]
        results = list(pool.map(lambda c: play(trial_script(number, c), workdir), batch))
        wins = [c for c, won in zip(batch, results) if won]
        if wins:
            return wins[0]
    return None


def solve_one(level, number, pool, workdir, seed):
    """(path, robustness) of a winning path, or None when no candidate wins. Paths are tried
    as they are first; then the likeliest of them with the finger holding still once along the
    way, for each hold length, so that timed hazards can be won. On a level where those only
    win on some screens: the plausible paths the depth measure plays (tools/solver/depth.py),
    whose one-turn detours and turns moved a little find a wider way past a trap than the
    planner's taut routes; then detours through two points, which can wrap the arm round two
    posts so that its way home keeps off a trap the single bend leads it past; last, on a level
    solved before, its recorded solution with its turns moved a little, as the robustness
    trials move them (the finger's timing there already fits the level's timed hazards)."""
    candidates = planner.candidates(level, random.Random(seed))
    winner = _first_win(candidates, number, pool, workdir)
    holds = holds_for(level)
    timed = []
    if winner is None:
        timed = [v for c in candidates[:TIMED_PATHS] for v in planner.with_holds(c, holds)]
        winner = _first_win(timed, number, pool, workdir)
    if winner is None:
        tried = {tuple(map(tuple, c)) for c in candidates + timed}
        plausible = [c for c in depth.candidate_set(level, number, holds)
                     if tuple(map(tuple, c)) not in tried]
        winner = _first_win(plausible, number, pool, workdir)
    if winner is None:
        twice = planner.candidates(level, random.Random(seed), 2, TWO_POINT_DETOURS)
        winner = _first_win(twice, number, pool, workdir)
    if winner is None and level["solution"]:
        rng = random.Random(seed)
        nudged = [perturbed(level["solution"], rng, jitter)
                  for jitter in NUDGES for _ in range(NUDGED_PATHS)]
        winner = _first_win(nudged, number, pool, workdir)
    if winner is None:
        return None
    return winner, robustness(winner, number, pool, workdir, seed)


def robustness(path, number, pool, workdir, seed):
    """The share of perturbed replays of path that still win, on the game's own screen."""
    rng = random.Random(seed + 1)
    trials = []
    for k in range(TRIALS):
        speed = scenarios.FINGER_SPEED * (1 + rng.uniform(-SPEED_JITTER, SPEED_JITTER))
        jitter = TURN_JITTERS[k % len(TURN_JITTERS)]
        trials.append(trial_script(number, perturbed(path, rng, jitter), speed,
                                   rng.uniform(0, START_JITTER)))
    wins = sum(pool.map(lambda s: play(s, workdir, DEFAULT_SCREEN), trials))
    return round(wins / TRIALS, 3)


def write_solution(source, path, robustness):
    with open(source, encoding="utf-8") as f:
        data = json.load(f)
    data["solution"] = [[round(v, 2) for v in p] for p in path]
    data["robustness"] = robustness
    with open(source, "w", encoding="utf-8") as f:
        f.write(designs.as_text(data))


def measure_depth(level, number, pool, workdir):
    """The level's depth record (depth.figures), played on the game's own screen, and whether
    its recorded solution still wins on every screen."""
    candidates = depth.candidate_set(level, number, holds_for(level))
    scripts = [trial_script(number, c) for c in candidates]
    # A level whose scripts wait for a timed hazard's moment before the finger goes down is
    # won by a timed move: the wait counts as a hold on the hand.
    wait = level.get("startAfter", {}).get("win", 0)
    solution = level["solution"]
    solution_won = play(trial_script(number, solution, pause=wait), workdir)
    if wait:
        first = solution[0]
        held = wait + (first[2] if len(first) > 2 else 0)
        solution = [(first[0], first[1], held)] + solution[1:]
    won = play_all(scripts, pool, workdir, DEFAULT_SCREEN)
    others = [(solution, solution_won)]
    record = depth.figures(candidates, won, others)
    if record["timed"] or record["legs"] is None or record["legs"] > 2:
        close = depth.close_search(level, candidates)
        others += list(zip(close, play_all([trial_script(number, c) for c in close], pool,
                                           workdir, DEFAULT_SCREEN)))
        record = depth.figures(candidates, won, others)
    return record, solution_won


LOSING_FIRST = 16  # the most direct candidates tried first for a level's losing script


def loss_kinds(level):
    """The ways the level can be lost, as a losing script names them: the likeliest first."""
    kinds = ["Player"]
    if any(t["tag"] == "Player2" for t in level["traps"]):
        kinds.append("Player2")
    if any(t["cutsArm"] for t in level["traps"]) or level.get("watcher"):
        kinds.append("cut")
    if any(h["kind"] == "watcher" for h in level.get("hazards", [])):
        kinds.append("watched")
    return kinds


def _loss_name(path):
    return {1: "straight", 2: "one_turn"}.get(depth.legs(path), "detour")


def _into_traps(level):
    """Paths from the hand onto each trap, hazard, decoy, bomb and weight's swing, the nearest
    first, round the walls on the way: the losses of a level whose every plausible path wins."""
    hand = tuple(level["hand"])
    spots = [tuple(t["at"]) for t in level["traps"]]
    # A fish waits under its water: the hand meets it in the middle of its leap.
    spots += [(h["at"][0], round((h["water"] + h["top"]) / 2, 2)) if h["kind"] == "piranha"
              else tuple(h["at"]) for h in level.get("hazards", []) if h["kind"] != "watcher"]
    spots += [tuple(t["at"]) for t in level["targets"] if t["kind"] == "decoy"]
    spots += [tuple(b["at"]) for b in level.get("bombs", [])]
    # A weight on a rope, once its first swings are over, keeps passing the bottom of its arc.
    for _, sweep in pieces_plan.sweeps(level):
        bottom = min(sweep[len(sweep) // 2:], key=lambda p: p[1])
        spots.append((round(bottom[0], 2), round(bottom[1], 2)))
    room = planner.Room(level, planner.MARGINS[-1])
    paths = []
    for spot in sorted(spots, key=lambda p: math.dist(hand, p)):
        cells = room.route(hand, spot)
        way = planner.pulled(room, cells)[1:-1] if cells else []
        paths.append([hand] + [(round(x, 2), round(y, 2)) for x, y in way] + [spot])
    return paths


def find_loss(level, number, source, pool, workdir):
    """The level's losing script's entry: the most direct candidate (the straight stroke, then
    the one-turn detours, then the planner's routes) that a trap, a cut arm or a watching figure
    loses, with the way it is lost. A path the hand cannot follow is stopped by a wall and
    neither wins nor loses; on a level that every candidate wins, the hand is sent onto its
    nearest trap ("into_trap"): a fish in the middle of its leap, a weight at the bottom of its
    swing, which the hand meets whatever their timing, which a tall phone's quicker hazards
    change. A path counts only when it loses on every screen of SCREENS. None when nothing
    loses."""
    candidates = depth.candidate_set(level, number, holds_for(level))
    for paths, name in ((candidates[:LOSING_FIRST], None), (candidates[LOSING_FIRST:], None),
                        (_into_traps(level), "into_trap")):
        tries = [{"name": name or _loss_name(c), "by": by, "path": [list(p) for p in c]}
                 for c in paths for by in loss_kinds(level)]
        scripts = [scenarios._lose(level, number, source,
                                   dict(t, path=[tuple(p) for p in t["path"]], checks=[]))
                   for t in tries]
        passed = play_all(scripts, pool, workdir)
        found = next((t for t, ok in zip(tries, passed) if ok), None)
        if found:
            return found
    return None


def write_key(source, key, value):
    """Sets one top-level key of a source, leaving the rest of the file as it was written (the
    hand-made sources keep their own line breaks): the key's line is replaced, or added last."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    line = f' {json.dumps(key)}: {json.dumps(value)}'
    lines = text.rstrip().splitlines()
    prefix = f' {json.dumps(key)}:'
    for i, old in enumerate(lines):
        if old.startswith(prefix):
            lines[i] = line + ("," if old.rstrip().endswith(",") else "")
            break
    else:
        if lines[-1].strip() != "}":
            raise ValueError(f"{source}: expected the closing brace on a line of its own")
        lines[-2] = lines[-2].rstrip() + ","
        lines.insert(len(lines) - 1, line)
    text = "\n".join(lines) + "\n"
    json.loads(text)  # never leave a source that does not read
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)


def targets(args_levels):
    """(source path, level number, special name) of each level named on the command line."""
    specials = levelgen.special_numbers(ROOT)
    by_number = {number: name for name, number in specials.items()}
    chosen = []
    for item in args_levels:
        if item.startswith("special/"):
            name = item[len("special/"):]
            chosen.append((designs.source_path(ROOT, special=name), specials[name], name))
            continue
        item = item[2:] if item.startswith("lv") else item
        for number in designs.numbers(item):
            name = by_number.get(number)
            path = designs.source_path(ROOT, number, name)
            if os.path.exists(path):
                chosen.append((path, number, name))
    return chosen


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="+", help="lv60, 48-270 or special/NAME")
    parser.add_argument("--unsolved", action="store_true", help="only levels without a path")
    parser.add_argument("--redesign", type=int, default=0, metavar="N",
                        help="when a designed level is not won, draw up to N new designs")
    parser.add_argument("--attempt-from", type=int, default=0, metavar="K",
                        help="new designs start from attempt K+1 (after an earlier --redesign)")
    parser.add_argument("--measure", action="store_true",
                        help="keep each solved level's path and measure its robustness again")
    parser.add_argument("--depth", action="store_true",
                        help="play each solved level's fixed set of plausible paths and record "
                             "its fewest legs and win share")
    parser.add_argument("--losses", action="store_true",
                        help="give each solved designed level a losing script: its most direct "
                             "candidate that loses")
    parser.add_argument("--jobs", type=int, default=4, help="games played at once (at most 4)")
    parser.add_argument("--sources", metavar="DIR",
                        help="solve DIR/lvN.json instead of the repo's sources, playing them in a "
                             "scratch copy of content/ so that the repo's templates stay as they are")
    args = parser.parse_args(argv)
    if not os.path.exists(GAME):
        print(f"{os.path.relpath(GAME, ROOT)}: not built; run cmake --build --preset release "
              "--target tinderloft", file=sys.stderr)
        return 1
    # The game refuses a table entry whose template is missing, with an error line that fails
    # every trial: give each special level its template before anything is played.
    for name in levelgen.special_numbers(ROOT):
        source = designs.source_path(ROOT, special=name)
        if not os.path.exists(os.path.join(ROOT, "content", "SpecialLevel", name + ".json")):
            write_template(level_source.read_level(source, name, need_solution=False), True)
    failed = []
    if args.sources:
        return solve_elsewhere(args)
    with tempfile.TemporaryDirectory() as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=min(args.jobs, 4)) as pool:
        for source, number, special in targets(args.levels):
            rel = os.path.relpath(source, ROOT)
            for attempt in range(args.redesign + 1):
                level = level_source.read_level(source, rel, need_solution=False)
                if args.unsolved and level["solution"] is not None:
                    break
                if args.losses:
                    if level["solution"] is None or not level["design"]:
                        break
                    loss = find_loss(level, number, rel, pool, workdir)
                    if loss is None:
                        print(f"{rel}: no path loses", flush=True)
                        failed.append((rel, "no losing script"))
                        break
                    write_key(source, "losses", [loss])
                    print(f"{rel}: loses {loss['name']} ({loss['by']})", flush=True)
                    break
                if args.depth:
                    if level["solution"] is None:
                        print(f"{rel}: not solved yet; no depth measured", flush=True)
                        break
                    started = time.monotonic()
                    record, solution_won = measure_depth(level, number, pool, workdir)
                    took = time.monotonic() - started
                    write_key(source, "depth", record)
                    print(f"{rel}: legs {record['legs']}{' timed' if record['timed'] else ''}, "
                          f"win share {record['winShare']:.3f} ({took:.1f} s)", flush=True)
                    if not solution_won:
                        print(f"{rel}: its recorded solution does not win", flush=True)
                        failed.append((rel, "not won"))
                    break
                if args.measure:
                    if level["solution"] is not None:
                        figure = robustness(level["solution"], number, pool, workdir, number)
                        write_solution(source, level["solution"], figure)
                        print(f"{rel}: robustness {figure:.2f}", flush=True)
                    break
                write_template(level, special)
                started = time.monotonic()
                found = solve_one(level, number, pool, workdir, seed=number)
                took = time.monotonic() - started
                if found:
                    write_solution(source, *found)
                    print(f"{rel}: won, robustness {found[1]:.2f} ({took:.1f} s)", flush=True)
                    break
                print(f"{rel}: no winning path found ({took:.1f} s)", flush=True)
                if attempt == args.redesign or not level["design"]:
                    failed.append((rel, "not won"))
                    break
                designs.redraw_design(ROOT, number, special, args.attempt_from + attempt + 1)
    for rel, why in failed:
        print(f"{rel}: {why}", file=sys.stderr)
    return 1 if failed else 0


def legs(path):
    """The straight strokes of a path: its points with those that do not turn it dropped."""
    points = [tuple(p[:2]) for p in path]
    turns = 0
    for a, b, c in zip(points, points[1:], points[2:]):
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(cross) > 0.02 * math.dist(a, b) * math.dist(b, c) + 1e-9:
            turns += 1
    return turns + 1


def solve_elsewhere(args):
    """Solves lvN.json sources of another folder (designs being tried out), printing each
    one's robustness and the fewest legs of its winning path (its turns, holds not counted)."""
    global CONTENT, GAME_ENV
    failed = []
    with tempfile.TemporaryDirectory() as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=min(args.jobs, 4)) as pool:
        CONTENT = os.path.join(workdir, "content")
        shutil.copytree(os.path.join(ROOT, "content"), CONTENT)
        GAME_ENV = dict(os.environ, TL_CONTENT_DIR=CONTENT)
        for item in args.levels:
            item = item[2:] if item.startswith("lv") else item
            for number in designs.numbers(item):
                source = os.path.join(args.sources, f"lv{number}.json")
                if not os.path.exists(source):
                    continue
                level = level_source.read_level(source, source, need_solution=False)
                write_template(level, False)
                found = solve_one(level, number, pool, workdir, seed=number)
                if not found:
                    print(f"{source}: no winning path found", flush=True)
                    failed.append(source)
                    continue
                write_solution(source, *found)
                print(f"{source}: won in {legs(found[0])} legs, robustness {found[1]:.2f}: "
                      f"{json.dumps([[round(v, 2) for v in p] for p in found[0]])}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
