"""What the store tests around a win share: level 3 won through its win popup, the progress the
store holds before and after, and the two scripts that play it (one that makes the starting
store, one that wins on it)."""

import json
import os
import sqlite3

BEFORE = (3, 3)  # LastLevelKey, CurrentLevelKey while level 3 is the frontier
AFTER = (4, 4)   # once the win popup has opened


def stored_progress(folder, check_integrity=False):
    """(LastLevelKey, CurrentLevelKey) in the folder's store; with check_integrity, a store
    that fails SQLite's integrity check ends the test."""
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    try:
        if check_integrity:
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            if check != "ok":
                raise SystemExit(f"{folder}: integrity check says {check}")
        values = dict(db.execute("SELECT key, value FROM prefs"))
        return values.get("LastLevelKey"), values.get("CurrentLevelKey")
    finally:
        db.close()


def write_scripts(source, work, extra_steps=(), **win_fields):
    """{"prepare": path, "win": path} in work. The starting store is made by a run of its own,
    so that the win script starts on a whole store ("fresh": False) and does nothing else."""
    with open(os.path.join(source, "tests/scenarios/levels/lv3_win.json")) as f:
        win = json.load(f)
    prepare = dict(win, steps=[{"waitFrames": 1}])
    win["data"] = {"fresh": False}
    win.update(win_fields)
    win["steps"] = win["steps"] + list(extra_steps)
    scripts = {}
    for name, script in (("prepare", prepare), ("win", win)):
        scripts[name] = os.path.join(work, name + ".json")
        with open(scripts[name], "w") as f:
            json.dump(script, f)
    return scripts
