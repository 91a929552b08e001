"""Reads a level's compact source (content/levels/*.json) and checks it.

Every problem is one line naming the file and the key, so a typo in a level is found before any
template is written.
"""

import json
import os

import pieces
import traps_a
import themes
import traps_b

TARGET_KINDS = ("gem", "active", "collector", "decoy")
TRAP_KINDS = ("saw", "spikes")
TRAP_TAGS = ("Player", "Player2")
LOSS_KINDS = ("Player", "Player2", "cut") + traps_a.LOSS_KINDS


class SourceError(Exception):
    pass


class _Reader:
    def __init__(self, file, data):
        self.file = file
        self.data = data

    def fail(self, key, message):
        raise SourceError(f"{self.file}: {key}: {message}")

    def point(self, value, key):
        if (not isinstance(value, list) or len(value) != 2
                or not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)):
            self.fail(key, "expected [x, y]")
        return (float(value[0]), float(value[1]))

    def points(self, value, key, least):
        if not isinstance(value, list) or len(value) < least:
            self.fail(key, f"expected a list of at least {least} points")
        return [self.point(p, f"{key}[{i}]") for i, p in enumerate(value)]

    def finger_path(self, value, key):
        """A finger's path: [x, y] points, or [x, y, s] to hold still s seconds there first
        (waiting for a hazard to pass)."""
        if not isinstance(value, list) or len(value) < 2:
            self.fail(key, "expected a list of at least 2 points")
        path = []
        for i, p in enumerate(value):
            if isinstance(p, list) and len(p) == 3:
                hold = self.number(p[2], f"{key}[{i}][2]")
                if hold < 0:
                    self.fail(f"{key}[{i}][2]", "a hold cannot be negative")
                path.append(self.point(p[:2], f"{key}[{i}]") + (hold,))
            else:
                path.append(self.point(p, f"{key}[{i}]"))
        return path

    def number(self, value, key):
        if not isinstance(value, (int, float)) or isinstance(value, bool):
            self.fail(key, "expected a number")
        return float(value)

    def choice(self, value, key, allowed):
        if value not in allowed:
            self.fail(key, "expected one of " + ", ".join(f'"{a}"' for a in allowed))
        return value

    def entries(self, key):
        value = self.data.get(key, [])
        if not isinstance(value, list):
            self.fail(key, "expected a list")
        for i, entry in enumerate(value):
            if not isinstance(entry, dict):
                self.fail(f"{key}[{i}]", "expected an object")
        return value

    def only(self, entry, key, allowed):
        for k in entry:
            if k not in allowed:
                self.fail(f"{key}.{k}", "unknown key")


def _read_target(r, entry, key):
    r.only(entry, key, ("at", "kind", "quota"))
    kind = r.choice(entry.get("kind", "gem"), f"{key}.kind", TARGET_KINDS)
    target = {"at": r.point(entry.get("at"), f"{key}.at"), "kind": kind}
    if kind == "collector":
        quota = entry.get("quota")
        if not isinstance(quota, int) or isinstance(quota, bool) or quota < 1:
            r.fail(f"{key}.quota", "a collector needs a whole number quota of at least 1")
        target["quota"] = quota
    elif "quota" in entry:
        r.fail(f"{key}.quota", "only a collector has a quota")
    return target


def _read_trap(r, entry, key):
    r.only(entry, key, ("kind", "at", "tag", "cutsArm", "angle", "size"))
    return {
        "kind": r.choice(entry.get("kind"), f"{key}.kind", TRAP_KINDS),
        "at": r.point(entry.get("at"), f"{key}.at"),
        "tag": r.choice(entry.get("tag", "Player"), f"{key}.tag", TRAP_TAGS),
        "cutsArm": r.choice(entry.get("cutsArm", False), f"{key}.cutsArm", (True, False)),
        "angle": r.number(entry.get("angle", 0), f"{key}.angle"),
        "size": r.number(entry.get("size", 1), f"{key}.size"),
    }


def _read_wall(r, entry, key):
    r.only(entry, key, ("at", "size", "angle"))
    size = r.point(entry.get("size"), f"{key}.size")
    if size[0] <= 0 or size[1] <= 0:
        r.fail(f"{key}.size", "expected a positive width and height")
    return {"at": r.point(entry.get("at"), f"{key}.at"), "size": size,
            "angle": r.number(entry.get("angle", 0), f"{key}.angle")}


def _read_loss(r, entry, key):
    r.only(entry, key, ("name", "path", "by", "within", "checks"))
    name = entry.get("name")
    if not isinstance(name, str) or not name.isidentifier():
        r.fail(f"{key}.name", "expected a short name (letters, digits, _)")
    loss = {"name": name, "by": r.choice(entry.get("by"), f"{key}.by", LOSS_KINDS),
            "path": r.finger_path(entry.get("path"), f"{key}.path"),
            "checks": traps_a.read_checks(r, entry.get("checks"), f"{key}.checks")}
    if "within" in entry:
        loss["within"] = r.number(entry["within"], f"{key}.within")
    return loss


TOP_KEYS = ("title", "theme", "shoulder", "hand", "handAngle", "targets", "pickups", "walls",
            "traps", "hazards", "status", "hint", "tutorial", "solution", "checks", "losses",
            "robustness", "design", "depth") + traps_b.KEYS + pieces.KEYS


def read_level(path, file, need_solution=True):
    """The checked source at path as a dict; raises SourceError with one line naming file.

    A generated level has no solution until the solver has found one; need_solution=False
    reads it anyway (for the solver), with "solution" None."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise SourceError(f"{file}: cannot read the file ({e.strerror})")
    except json.JSONDecodeError as e:
        raise SourceError(f"{file}: malformed JSON: line {e.lineno}, column {e.colno}: {e.msg}")
    return read_from(data, file, os.path.splitext(os.path.basename(file))[0], need_solution)


def read_from(data, file, name, need_solution=True):
    """The checked source data (a source file's contents) of the level called name; problems
    are reported against file."""
    r = _Reader(file, data)
    if not isinstance(data, dict):
        r.fail(".", "expected an object")
    r.only(data, "", TOP_KEYS)
    level = {
        "checks": traps_a.read_checks(r, data.get("checks"), "checks"),
        "name": name,
        "title": data.get("title", ""),
        "theme": r.choice(data.get("theme", themes.DEFAULT), "theme", themes.names()),
        "shoulder": r.point(data.get("shoulder"), "shoulder"),
        "hand": r.point(data.get("hand"), "hand"),
        "handAngle": r.number(data.get("handAngle", 90), "handAngle"),
        "targets": [_read_target(r, e, f"targets[{i}]") for i, e in enumerate(r.entries("targets"))],
        "pickups": r.points(data.get("pickups", []), "pickups", 0),
        "walls": [_read_wall(r, e, f"walls[{i}]") for i, e in enumerate(r.entries("walls"))],
        "traps": [_read_trap(r, e, f"traps[{i}]") for i, e in enumerate(r.entries("traps"))],
        "hazards": traps_a.read_hazards(r, r.entries("hazards")),
        "solution": (r.finger_path(data["solution"], "solution") if "solution" in data
                     else None),
        "robustness": (r.number(data["robustness"], "robustness") if "robustness" in data
                       else None),
        "design": data.get("design"),
        "depth": data.get("depth"),
        "losses": [_read_loss(r, e, f"losses[{i}]") for i, e in enumerate(r.entries("losses"))],
    }
    if level["solution"] is None and need_solution:
        r.fail("solution", "no winning path yet: run tools/solver/solve.py " + level["name"])
    if level["design"] is not None and not isinstance(level["design"], str):
        r.fail("design", "expected the generator's name for the design, a string")
    true_targets = [t for t in level["targets"] if t["kind"] != "decoy"]
    if not true_targets:
        r.fail("targets", "a level needs at least one target that is not a decoy")
    collectors = [t for t in level["targets"] if t["kind"] == "collector"]
    if collectors and len(level["pickups"]) < collectors[0]["quota"]:
        r.fail("pickups", "fewer pickups than the collector's quota")
    if level["pickups"] and not collectors:
        r.fail("pickups", "pickups need a collector target")
    main = true_targets[0]["at"]
    level["status"] = r.point(data["status"], "status") if "status" in data else (
        main[0], main[1] + 1.0)
    hint = data.get("hint", "solution")
    if hint == "record":
        level["hint"] = None
    elif hint == "solution":
        # The path from the target back to the shoulder, through the finger's turns.
        turns = [tuple(p[:2]) for p in (level["solution"] or [])[1:-1]]
        level["hint"] = [main] + list(reversed(turns)) + [level["shoulder"]]
    else:
        level["hint"] = r.points(hint, "hint", 2)
    level["tutorial"] = r.points(data["tutorial"], "tutorial", 2) if "tutorial" in data else None
    traps_b.read(r, data, level)
    pieces.read(r, data, level)
    return level
