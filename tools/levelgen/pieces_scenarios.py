"""Small rooms for the hanging, gliding and falling pieces (tools/levelgen/pieces.py), each with
a script that wins it and one that loses it, where the piece decides which.

The rooms are level templates of their own (tests/scenarios/scenes/pieces_NAME.json, built from
the sources below the way levelgen builds a level) that the scripts in tests/scenarios/pieces/
instantiate alone, without the game scene round them: no controller logs the outcome, so the
scripts read it off the level (LevelContent.BlockLv: decided), the hand (DragHand.GameOver: lost)
and the hand's snapshot (holdingTarget).
"""

import copy

import level_source
import scenarios
import template_builder

SCENES = "tests/scenarios/scenes"
SCRIPTS = "tests/scenarios/pieces"
SHOULDER = [0, -6.6]
HAND = [0, -5.4]
GEM = [0, 4.2]

# A wall across the room at y = 0 with a gap on each side, x from -3.3 to -1.7 and 1.7 to 3.3.
TWO_GAPS = [{"at": [-3.95, 0], "size": [1.3, 0.6]}, {"at": [0, 0], "size": [3.4, 0.6]},
            {"at": [3.95, 0], "size": [1.3, 0.6]}]
# One gap in the middle, x from -0.9 to 0.9.
ONE_GAP = [{"at": [-2.75, 0], "size": [3.7, 0.6]}, {"at": [2.75, 0], "size": [3.7, 0.6]}]
RIGHT_GAP = [(0, -5.4), (2.5, -1.2), (2.5, 1.2), (0, 4.2)]
LEFT_GAP = [(0, -5.4), (-2.5, -1.2), (-2.5, 1.2), (0, 4.2)]


def _room(**keys):
    return dict({"shoulder": SHOULDER, "hand": HAND, "targets": [{"at": GEM}], "walls": []},
                **keys)


def _path_steps(path):
    return scenarios.drag([list(p) for p in path])


def _probe(name, path, component, field):
    return {"object": f"{name}/{path}" if path else name, "component": component,
            "field": field}


def _level(name):
    return _probe(name, None, "LevelContent", "BlockLv")


def _lost(name):
    return _probe(name, "Stage/Arm/Hand", "DragHand", "GameOver")


def won(name, within, note):
    return [{"expect": "hand.holdingTarget", "equals": True, "within": within, "note": note},
            {"expect": _level(name), "equals": True, "within": 3,
             "note": "the hand came home with the gem"},
            {"expect": _lost(name), "equals": False}]


def lost(name, within, note):
    return [{"expect": _lost(name), "equals": True, "within": within, "note": note},
            {"expect": _level(name), "equals": True}]


# name: (source, [(script stem, note, path, steps after the path)]).
def _rooms():
    weight = _room(walls=TWO_GAPS, ropes=[{"anchor": [-2.5, 1.2], "at": [-1.2, 1.2]}])
    wrapped = _room(walls=TWO_GAPS, posts=[{"at": [0, 0.9], "size": 0.4}],
                    ropes=[{"anchor": [0, 3.0], "at": [-3.0, 3.0]}])
    unwrapped = dict(copy.deepcopy(wrapped), posts=[])
    gem = _room(targets=[{"at": [3.5, 4.6]}], ropes=[{"anchor": [1.5, 4.6], "target": 1}],
                traps=[{"kind": "saw", "at": [3.5, 3.6], "size": 0.8},
                       {"kind": "saw", "at": [3.6, 5.6], "size": 0.8}])
    shutting = _room(walls=ONE_GAP, gliders=[
        {"kind": "gate", "from": [-2.6, 0], "to": [0, 0], "size": [1.8, 0.5], "duration": 1,
         "delay": 6, "loop": False}])
    opening = _room(walls=ONE_GAP, gliders=[
        {"kind": "gate", "from": [0, 0], "to": [-2.6, 0], "size": [1.8, 0.5], "duration": 1,
         "delay": 2, "loop": False}])
    cart = _room(gliders=[
        {"kind": "platform", "from": [-3.6, 0], "to": [3.6, 0], "size": [1.0, 0.3],
         "duration": 2.4, "delay": 1.1, "saw": True}])
    rocks = _room(walls=TWO_GAPS, drops=[{"at": [2.5, 5.5], "gravity": 0.3}])
    watched = _room(watcher={"layers": ["trap", "armTrap"]},
                    ropes=[{"anchor": [0.9, -2.4], "at": [-0.7, -2.4], "ignoreCasts": True}])
    unmarked = copy.deepcopy(watched)
    unmarked["ropes"][0]["ignoreCasts"] = False
    watch_path = [(0, -5.4), (3.4, -4.6), (3.4, 3.0), (0.6, 4.2)]
    return {
        "weight": (weight, [
            ("weight_round", "the hand takes the gap the weight does not swing through",
             RIGHT_GAP, won("pieces_weight", 8, "the gem, and no weight on the way")),
            ("weight_in_the_way", "the weight swings through the left gap as the hand passes",
             LEFT_GAP, lost("pieces_weight", 6, "the swinging weight meets the hand"))]),
        "wrapped": (wrapped, [
            ("wrapped_post_holds_it", "the rope wraps the post below the anchor, so the weight "
             "swings round it and never out to the right gap",
             RIGHT_GAP, [{"expect": _probe("pieces_wrapped", "Pieces/Rope1", "LineRenderer",
                                           "positions.2.1"), "in": [0.3, 1.6], "within": 2,
                          "note": "a hook on the post: the drawn rope has a third point"}]
             + won("pieces_wrapped", 8, "the right gap is clear of the weight"))]),
        "unwrapped": (unwrapped, [
            ("unwrapped_swings_wide", "without the post the weight swings out to the right "
             "gap and meets the hand there",
             RIGHT_GAP, lost("pieces_unwrapped", 8, "the full swing reaches the right gap"))]),
        "gem": (gem, [
            ("gem_swings_into_reach", "the hand waits on the gem's swing, lifts, and the gem "
             "comes to it", [(0, -5.4), (1.5, 2.4), (1.5, 2.6)],
             won("pieces_gem", 6, "the swinging gem comes into the waiting hand")),
            ("gem_where_it_hung", "the hand reaches for the gem where it hung at the start, "
             "between the saws", [(0, -5.4), (2.6, 0), (3.5, 4.6)],
             lost("pieces_gem", 6, "a saw beside the gem's first place"))]),
        "shutting": (shutting, [
            ("gate_passed_in_time", "in through the gap and home before the gate slides shut",
             [(0, -5.4), (0, 4.2)], won("pieces_shutting", 6, "the gem, before the gate")),
            ("gate_shuts_on_the_hand", "the finger waits beyond the gap; the gate shuts behind "
             "it and the way home runs into it", [(0, -5.4), (0, 2.0, 4.5), (0, 4.2)],
             lost("pieces_shutting", 10, "the shut gate meets the hand coming home"))]),
        "opening": (opening, [
            ("gate_waited_for", "the finger waits below the gap until the gate has slid away",
             [(0, -5.4), (0, -2.0, 2.5), (0, 4.2)],
             won("pieces_opening", 9, "through the open gap")),
            ("gate_rushed", "straight up into the gate before it opens",
             [(0, -5.4), (0, 4.2)], lost("pieces_opening", 4, "the gate's spikes"))]),
        "cart": (cart, [
            ("cart_passed_behind", "the finger waits for the cart to pass, then goes up behind "
             "it", [(0, -5.4), (0, -2.0, 0.6), (0, 4.2)],
             won("pieces_cart", 8, "the cart's saw is ahead of the hand")),
            ("cart_meets_the_hand", "straight up as the cart's saw comes along",
             [(0, -5.4), (0, 4.2)], lost("pieces_cart", 5, "the saw on the cart"))]),
        "rocks": (rocks, [
            ("rock_let_fall", "the finger waits for the rock to fall through the right gap, "
             "then takes it; the rock is gone once below the level",
             [(0, -5.4), (1.0, -3.0, 2.5), (2.5, -1.2), (2.5, 1.2), (0, 4.2)],
             won("pieces_rocks", 9, "the rock fell past")
             + [{"expectShown": "pieces_rocks/Pieces/Drop1",
                 "note": "fallen out of the view, not yet out of the level"},
                {"expect": "objects.pieces_rocks/Pieces/Drop1", "equals": "missing",
                 "within": 12, "note": "removed once below the level's floor"}]),
            ("rock_on_the_hand", "straight for the right gap as the rock falls through it",
             RIGHT_GAP, lost("pieces_rocks", 5, "the falling rock meets the hand"))]),
        "watched": (watched, [
            ("watched_weight_ignored", "the weight swings across the arm, on the layer the arm "
             "watcher's casts skip, and the arm stays whole", watch_path,
             won("pieces_watched", 8, "the watcher let the weight pass over the arm")
             + [{"expect": _probe("pieces_watched", "Stage/Arm/Rope", "ManagerLight", "Check"),
                 "equals": True, "note": "the watcher never cut the arm"}])]),
        "unmarked": (unmarked, [
            ("unmarked_weight_cuts", "the same weight left on the trap layer: the watcher sees "
             "it cross the arm and cuts it", watch_path,
             lost("pieces_unmarked", 8, "the watcher takes the weight for a trap on the arm")
             + [{"expect": _probe("pieces_unmarked", "Stage/Arm/Rope", "ManagerLight", "Check"),
                 "equals": False, "note": "the arm watcher cut the arm"}])]),
    }


def files():
    """(path, document) of every room template and script."""
    out = []
    for name, (source, runs) in _rooms().items():
        room = f"pieces_{name}"
        data = dict(source, solution=[list(p) for p in runs[0][2]])
        level = level_source.read_from(data, f"tools/levelgen/pieces_scenarios.py: {room}",
                                       room)
        template = template_builder.build(level)
        # Alone, the room brings its own camera, framing the 9 x 16 level as the game's does.
        template["children"].insert(0, {
            "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographicSize": 8}]})
        out.append((f"{SCENES}/{room}.json", template))
        for stem, note, path, checks in runs:
            steps = [{"wait": 0.3}] + _path_steps(path) + checks
            out.append((f"{SCRIPTS}/{stem}.json", {
                "note": f"tools/levelgen/pieces_scenarios.py: {note}",
                "level": f"../{SCENES}/{room}", "steps": steps}))
    return out
