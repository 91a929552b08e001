#!/usr/bin/env python3
"""curriculum: which ideas each level teaches, and the table of them in docs/levels.md.

    python3 tools/levelgen/curriculum.py            print the curriculum table (markdown)
    python3 tools/levelgen/curriculum.py --check    fail unless every block of thirty brings an
                                                    idea or a pair of ideas not met before, and
                                                    each of the last sixty levels combines two
    python3 tools/levelgen/curriculum.py --blocks   the ideas each block of thirty meets first

A level's ideas come from its source: the hand-made levels 1 to 47 from the table below, the
designed ones from their family (designs.py, designs_ideas.py, designs_pieces.py); to both are
added the hazard kinds, gadgets and pieces the source holds. An idea is introduced at the first
level that has it, developed in the levels that have it alone or with the basics, and combined in
those that pair it with another idea.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import designs  # noqa: E402

# The ideas, in the order the table lists them, with the words the table uses.
IDEAS = {
    "wrap": "Wrap the arm round a wall or a post",
    "rooms": "Wind through rooms, three doors or more",
    "order": "Wind the arm round posts in a chosen order",
    "steer": "Steer what the arm pulls home round the walls",
    "shield": "Shield the arm from a saw that cuts it",
    "length": "Keep the arm's whole length off a trap (arm watcher)",
    "collect": "Collect on the way home",
    "decoy": "Tell the true gem from the decoy",
    "bubble": "A gem in a bubble",
    "timing": "Use a hazard's timing as a door",
    **{f"hazard:{k}": f"Hazard: {k}" for k in ("beacon", "slider", "alarm", "dropper", "plate",
                                                "laser", "thorn", "watcher", "flames",
                                                "piranha", "shuttle")},
    **{f"gadget:{k}": f"Gadget: {k}" for k in ("bombs", "fists", "snowGuns", "lamps", "smoke")},
    "piece:rope": "Piece: a joint rope with a weight or a gem (RopeDJ)",
    "piece:glider": "Piece: a glider, gate or cart (MoveObj)",
    "piece:drop": "Piece: rocks that fall out of the level (OutDestroyer)",
    "piece:ignore": "Piece: rope parts the casts skip (RopeIgnoreLayerResetter)",
    "two_kinds": "Two kinds of hazard or gadget in one room",
}
# Ideas every level has a little of; they do not count towards a level's combination.
BASICS = ("wrap",)

HAND_MADE = {
    2: ["wrap"], 3: ["wrap"], 4: ["wrap", "bubble"], 5: ["wrap"], 6: ["decoy"], 7: ["shield"],
    8: ["collect"], 9: ["wrap"], 10: ["decoy", "wrap"], 26: ["timing"], 27: ["timing"],
    34: ["length"], 35: ["length"], 42: ["timing"], 43: ["timing"], 44: ["timing"],
    45: ["timing"], 46: ["length"], 47: ["length", "order"],
    # The rooms made in the level editor (designs.EDITOR_ROOMS).
    89: ["steer", "length"], 166: ["decoy"], 209: ["steer"],
}
FAMILY_IDEAS = {
    "gate": ["wrap"], "zigzag": ["wrap"], "pocket": ["wrap", "bubble"], "decoy": ["decoy"],
    "cutguard": ["shield"], "collector": ["collect"], "corridor": ["wrap"],
    "rooms": ["rooms", "steer"], "rooms_decoy": ["rooms", "decoy"],
    "rooms_hazard": ["rooms"], "rooms_timed": ["rooms", "timing"],
    "backdoor": ["steer", "wrap"], "winding": ["order", "shield"],
    "winding_decoy": ["order", "shield", "decoy"], "watch_slalom": ["order", "length"],
    "two_kinds": ["steer"], "timed_door": ["timing", "wrap"], "watched_turn": ["timing", "wrap"],
    "bend_collect": ["collect", "steer"],
    "swing_gap": ["wrap"], "swing_gem": ["timing"], "wrap_post": ["order"],
    "gate_shuts": ["timing"], "gate_opens": ["timing"], "saw_cart": ["timing"],
    "rockfall": ["timing"], "rock_rain": ["timing"], "watched_swing": ["length"],
    "watched_post": ["length", "order"],
}
GADGET_KEYS = ("bombs", "fists", "snowGuns", "lamps", "smoke")


def _family(level):
    design = level.get("design")
    return design.split("/")[0] if design else None


def ideas_of(number, level):
    """The set of ideas of one level's source."""
    out = set(HAND_MADE.get(number, []))
    family = _family(level)
    if family:
        out.update(FAMILY_IDEAS.get(family, []))
        if family.startswith("lane_"):
            out.update(("steer", "wrap"))
    kinds = {f"hazard:{h['kind']}" for h in level.get("hazards", [])}
    kinds |= {f"gadget:{k}" for k in GADGET_KEYS if level.get(k)}
    out |= kinds
    if level.get("watcher"):
        out.add("length")
    if any(t.get("cutsArm") for t in level.get("traps", [])):
        out.add("shield")
    if any(t.get("kind") == "decoy" for t in level.get("targets", [])):
        out.add("decoy")
    if any(t.get("kind") == "active" for t in level.get("targets", [])):
        out.add("bubble")
    if any(t.get("kind") == "collector" for t in level.get("targets", [])):
        out.add("collect")
    if level.get("ropes"):
        out.add("piece:rope")
    if any(r.get("ignoreCasts") for r in level.get("ropes", [])):
        out.add("piece:ignore")
    if level.get("gliders"):
        out.add("piece:glider")
    if level.get("drops"):
        out.add("piece:drop")
    if len(kinds) >= 2:
        out.add("two_kinds")
    if not out:
        out.add("wrap")
    return out


def sources(root):
    """{number: source} of every level as the game plays it (a special one in its number's
    place)."""
    with open(os.path.join(root, "content", "SpecialLevel.json"), encoding="utf-8") as f:
        specials = {e["referenceLevel"]: e["name"] for e in json.load(f)["specialLevels"]}
    out = {}
    for number in range(1, designs.LAST_LEVEL + 1):
        path = designs.source_path(root, number, specials.get(number))
        with open(path, encoding="utf-8") as f:
            out[number] = json.load(f)
    return out


def table(levels):
    """{idea: (introduced, [developed], [combined])}."""
    out = {}
    for number in sorted(levels):
        ideas = levels[number]
        for idea in ideas:
            entry = out.setdefault(idea, (number, [], []))
            others = ideas - {idea} - set(BASICS)
            (entry[2] if others else entry[1]).append(number)
    return out


def _ranges(numbers):
    """"48, 50-52, 60" for a list of numbers."""
    parts, run = [], []
    for n in sorted(numbers):
        if run and n == run[-1] + 1:
            run.append(n)
            continue
        if run:
            parts.append(str(run[0]) if len(run) == 1 else f"{run[0]}-{run[-1]}")
        run = [n]
    if run:
        parts.append(str(run[0]) if len(run) == 1 else f"{run[0]}-{run[-1]}")
    return ", ".join(parts) or "-"


def markdown(levels):
    rows = table(levels)
    lines = ["| Idea | Introduced | Developed | Combined |", "|---|---|---|---|"]
    for idea, words in IDEAS.items():
        if idea not in rows:
            continue
        first, alone, combined = rows[idea]
        lines.append(f"| {words} | {first} | {_ranges(alone)} | {_ranges(combined)} |")
    return "\n".join(lines)


def firsts(levels):
    """{first level of a block: ([the ideas met first in it], [the pairs met first])}."""
    out, seen, seen_pairs = {}, set(), set()
    for start in range(1, designs.LAST_LEVEL + 1, 30):
        new, pairs = [], []
        for number in range(start, start + 30):
            ideas = levels[number] - set(BASICS)
            new += sorted(levels[number] - seen - set(new), key=list(IDEAS).index)
            pairs += sorted({(a, b) for a in ideas for b in ideas
                             if list(IDEAS).index(a) < list(IDEAS).index(b)}
                            - seen_pairs - set(pairs))
            seen |= levels[number]
            seen_pairs |= set(pairs)
        out[start] = (new, pairs)
    return out


def problems(levels):
    """Lines naming each block that brings nothing new and each late level with one idea."""
    out, seen_ideas, seen_pairs = [], set(), set()
    for start in range(1, designs.LAST_LEVEL + 1, 30):
        new = False
        for number in range(start, start + 30):
            ideas = levels[number] - set(BASICS)
            pairs = {frozenset((a, b)) for a in ideas for b in ideas if a < b}
            if ideas - seen_ideas or pairs - seen_pairs:
                new = True
            seen_ideas |= ideas
            seen_pairs |= pairs
        if not new:
            out.append(f"levels {start}-{start + 29}: no new idea and no new pair of ideas")
    for number in range(designs.LAST_LEVEL - 59, designs.LAST_LEVEL + 1):
        ideas = levels[number] - set(BASICS)
        if len(ideas) < 2:
            out.append(f"lv{number}: one idea only ({', '.join(sorted(ideas)) or 'none'}); "
                       "the last sixty levels combine two")
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--blocks", action="store_true", help="the ideas each block meets first")
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args(argv)
    levels = {n: ideas_of(n, s) for n, s in sources(args.root).items()}
    if args.blocks:
        for start, (new, pairs) in firsts(levels).items():
            print(f"{start}-{start + 29}: " + "; ".join(IDEAS[i] for i in new))
            print("    new pairs: " + "; ".join(f"{a} + {b}" for a, b in pairs))
        return 0
    if args.check:
        found = problems(levels)
        for line in found:
            print(line, file=sys.stderr)
        return 1 if found else 0
    print(markdown(levels))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
