"""Fails a level whose drawn objects do not fit the room the game shows it in.

During play the main camera (PlayAreaCamera, on the Main Camera of content/Main.json) frames
the level's 9 x 16 rectangle between the header's lowest edge (the progress strip) and the
banner, as large as that room allows. Every sprite of a template (shown at start or later: a
burst, a snapped trap, the win pose) and every point of its polylines must lie inside that room
at each of the aspect ratios we ship for, so that nothing a level needs is under the strip or
the banner. The room is measured from the scene itself: the objects PlayAreaCamera names, the
canvas's reference size and the banner's height (levelgen measures the scene it writes to
content/Main.json; Layout.load reads that file). The background is meant to spill over the
edges and is left out.
"""

import json
import math
import os
import re

import screens_cross

ASPECTS = {"9:16": 9 / 16, "9:19.5": 9 / 19.5}
SLACK = 0.01  # world units: rounding in the template's numbers
NOT_CHECKED = ("Background",)
PIXELS_PER_UNIT = 100
SCREEN_WIDTH = 1080.0  # pixels; the room in level units does not depend on it


class OffScreen(Exception):
    pass


def _find(roots, path):
    names = path.split("/")
    found = next((r for r in roots if r["name"] == names[0]), None)
    for name in names[1:]:
        if found is None:
            break
        found = next((c for c in found.get("children", []) if c["name"] == name), None)
    return found


def _component(o, kind):
    return next((c for c in (o or {}).get("components", []) if c.get("type") == kind), None)


class Layout:
    """What the check needs of the game scene: the framing camera's level rectangle, the strip
    and banner band it keeps the level between, and the canvas they are laid out on."""

    def __init__(self, scene, where):
        roots = scene.get("roots", [])
        framing = None
        for root in roots:
            framing = framing or _component(root, "PlayAreaCamera")
        if not framing:
            raise OffScreen(f"{where}: no PlayAreaCamera to measure the play area by")
        rects = {}
        for field in ("header", "footer"):
            rect = _component(_find(roots, framing.get(field, "")), "RectTransform")
            if not rect or rect["anchorMin"][1] != rect["anchorMax"][1]:
                raise OffScreen(f"{where}: PlayAreaCamera's {field} is not a rectangle anchored "
                                "to one height of the canvas")
            rects[field] = rect
        scaler = _component(_find(roots, framing["header"].split("/")[0]), "CanvasScaler")
        if not scaler:
            raise OffScreen(f"{where}: the header's canvas has no CanvasScaler")
        self.level_size = framing.get("levelSize", [9, 16])
        self.header, self.footer = rects["header"], rects["footer"]
        self.reference = scaler["referenceResolution"]

    @staticmethod
    def load(root):
        path = os.path.join(root, "content", "Main.json")
        try:
            with open(path, encoding="utf-8") as f:
                return Layout(json.load(f), path)
        except OSError as e:
            raise OffScreen(f"{path}: cannot read the game scene to measure the play area: {e}")

    def _canvas_scale(self, width, height):
        # GameController matches the width on screens narrower than 9:16, the height on wider.
        ref_w, ref_h = self.reference
        aspect = round(width / height, 2)
        match = 0.0 if aspect < 0.56 else 1.0 if aspect > 0.56 else 0.5
        return math.exp((1 - match) * math.log(width / ref_w) + match * math.log(height / ref_h))

    @staticmethod
    def _edges(rect, canvas_height):
        """(bottom, top) of a rectangle anchored to one height, canvas units from the bottom."""
        bottom = (rect["anchorMin"][1] * canvas_height + rect["anchoredPosition"][1]
                  - rect["pivot"][1] * rect["sizeDelta"][1])
        return bottom, bottom + rect["sizeDelta"][1]

    def room(self, aspect):
        """(min x, min y, max x, max y) in level units of the room the level is framed in."""
        width, height = SCREEN_WIDTH, SCREEN_WIDTH / aspect
        scale = self._canvas_scale(width, height)
        top = self._edges(self.header, height / scale)[0] * scale
        banner = screens_cross.BANNER * min(width / self.reference[0], height / self.reference[1])
        bottom = max(banner, self._edges(self.footer, height / scale)[1] * scale)
        if top - bottom <= 1:
            bottom, top = 0, height
        # Pixels per level unit: ScaleLevelPlay's shrink and the camera's zoom cancel out.
        per_unit = min(width / self.level_size[0], (top - bottom) / self.level_size[1])
        # No wider than the level's rectangle, which the screens narrower than these show
        # from edge to edge.
        half_w = min(width / per_unit, self.level_size[0]) / 2
        half_h = min((top - bottom) / per_unit, self.level_size[1]) / 2
        return -half_w, -half_h, half_w, half_h


_sizes = {}


def art_size(root, art):
    """(width, height) in pixels that the art's SVG declares."""
    if art not in _sizes:
        path = os.path.join(root, "content", art + ".svg")
        with open(path, encoding="utf-8") as f:
            head = f.read(400)
        w = re.search(r'\bwidth="([\d.]+)"', head)
        h = re.search(r'\bheight="([\d.]+)"', head)
        if not (w and h):
            raise OffScreen(f"{path}: no width and height to measure the art by")
        _sizes[art] = (float(w.group(1)), float(h.group(1)))
    return _sizes[art]


def _compose(parent, o):
    """The object's 2D affine matrix (a, b, c, d, tx, ty) from its parent's."""
    t = o.get("transform", {})
    x, y = (t.get("position", [0, 0]) + [0])[:2]
    angle = math.radians((t.get("rotation", [0, 0, 0]) + [0, 0, 0])[2])
    sx, sy = (t.get("scale", [1, 1]) + [1])[:2]
    cos, sin = math.cos(angle), math.sin(angle)
    local = (cos * sx, sin * sx, -sin * sy, cos * sy, x, y)
    pa, pb, pc, pd, ptx, pty = parent
    la, lb, lc, ld, ltx, lty = local
    return (pa * la + pc * lb, pb * la + pd * lb, pa * lc + pc * ld, pb * lc + pd * ld,
            pa * ltx + pc * lty + ptx, pb * ltx + pd * lty + pty)


def _apply(m, p):
    return (m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5])


def drawn_extents(template, root):
    """(object path, min x, min y, max x, max y) of everything the template draws."""
    out = []

    def walk(o, parent, path):
        m = _compose(parent, o)
        name = path + "/" + o["name"] if path else o["name"]
        if o["name"] in NOT_CHECKED:
            return
        for c in o.get("components", []):
            if c.get("type") == "SpriteRenderer":
                w, h = art_size(root, c["sprite"])
                hw, hh = w / PIXELS_PER_UNIT / 2, h / PIXELS_PER_UNIT / 2
                corners = [_apply(m, (sx * hw, sy * hh)) for sx in (-1, 1) for sy in (-1, 1)]
                xs, ys = [p[0] for p in corners], [p[1] for p in corners]
                out.append((name, min(xs), min(ys), max(xs), max(ys)))
            elif c.get("type") == "LineRenderer" and c.get("positions"):
                half = max(c.get("startWidth", 0), c.get("endWidth", 0)) / 2
                xs = [p[0] for p in c["positions"]]
                ys = [p[1] for p in c["positions"]]
                out.append((name, min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))
        for child in o.get("children", []):
            walk(child, m, name)

    for child in template.get("children", []):
        walk(child, (1, 0, 0, 1, 0, 0), "")
    return out


EDGES = {"left": "the screen's left edge", "right": "the screen's right edge",
         "top": "the top edge, under the progress strip",
         "bottom": "the bottom edge, over the banner"}


def check(file, template, root, layout):
    """Raises OffScreen with one line naming the file, the object and the edge it crosses.
    layout: the game scene's Layout."""
    extents = drawn_extents(template, root)
    for aspect_name, aspect in ASPECTS.items():
        x0, y0, x1, y1 = layout.room(aspect)
        for name, a0, b0, a1, b1 in extents:
            for out, limit, edge in ((x0 - a0, x0, "left"), (a1 - x1, x1, "right"),
                                     (y0 - b0, y0, "bottom"), (b1 - y1, y1, "top")):
                if out > SLACK:
                    raise OffScreen(
                        f"{file}: {name} reaches {out:.2f} units past {EDGES[edge]} "
                        f"({edge} edge at {abs(limit):.2f}, {aspect_name}); move it into the "
                        "play area")
