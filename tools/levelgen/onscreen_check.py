"""Fails a level whose drawn objects do not fit the screen.

Every sprite of a template (shown at start or later: a burst, a snapped trap, the win pose)
and every point of its polylines must lie inside the view at each of the aspect ratios we
ship for. Screens narrower than 9:16 shrink the level to fit their width (ScaleLevelPlay), so
in the level's own units the view is 9 wide on all of them and taller than 16 on the narrow
ones. The background is meant to spill over the edges and is left out.
"""

import math
import os
import re

VIEW_WIDTH = 9.0  # world units at 9:16
ASPECTS = {"9:16": 9 / 16, "9:19.5": 9 / 19.5}
SLACK = 0.01  # world units: rounding in the template's numbers
NOT_CHECKED = ("Background",)
PIXELS_PER_UNIT = 100


class OffScreen(Exception):
    pass


def view_half(aspect):
    """Half the view in level units: screens narrower than 9:16 shrink the level by their
    aspect over 9:16, which shows more of it above and below."""
    shrink = min(1.0, aspect / (9 / 16))
    return VIEW_WIDTH / 2, VIEW_WIDTH / (9 / 16) / 2 / shrink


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


def check(file, template, root):
    """Raises OffScreen with one line naming the file, the object and the edge it crosses."""
    for aspect_name, aspect in ASPECTS.items():
        hx, hy = view_half(aspect)
        for name, x0, y0, x1, y1 in drawn_extents(template, root):
            for value, limit, edge in ((x0, -hx, "left"), (-x1, -hx, "right"),
                                       (y0, -hy, "bottom"), (-y1, -hy, "top")):
                if value < limit - SLACK:
                    raise OffScreen(
                        f"{file}: {name} reaches {abs(value):.2f} units out, past the view's "
                        f"{edge} edge at {abs(limit):.2f} ({aspect_name}); move it on screen")
