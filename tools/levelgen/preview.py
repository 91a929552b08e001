"""A quick drawing of a level's layout for its designer: walls, traps, hazards, targets, the
hand, the winning path (green), losing paths (red, dashed) and the hint (white). Render it with
rsvg-convert to look at it without starting the game."""

import template_builder
import themes

PX = 60  # pixels per world unit
W, H = template_builder.VIEW_HALF


def _xy(p):
    return (p[0] + W) * PX, (H - p[1]) * PX


def _path(points, color, dash=""):
    d = " ".join(f"{x:.1f},{y:.1f}" for x, y in map(_xy, points))
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<polyline points="{d}" fill="none" stroke="{color}" stroke-width="4"'
            f' stroke-linejoin="round"{extra}/>')


def size():
    """(width, height) of a sketch in pixels."""
    return 2 * W * PX, 2 * H * PX


def body(level, paths=True):
    """The sketch's SVG elements, without the enclosing svg element; paths=False leaves out the
    winning and losing paths and the hint (the contact sheet shows the level as a player does)."""
    background, wall = themes.theme(level["theme"])["sketch"]
    out = [f'<rect width="{2 * W * PX:.0f}" height="{2 * H * PX:.0f}" fill="{background}"/>',
           f'<rect width="{2 * W * PX:.0f}" height="{1.7 * PX:.0f}" fill="#000" opacity="0.15"/>']
    for w in level["walls"]:
        x, y = _xy(w["at"])
        out.append(f'<rect x="{x - w["size"][0] * PX / 2:.1f}" y="{y - w["size"][1] * PX / 2:.1f}"'
                   f' width="{w["size"][0] * PX:.1f}" height="{w["size"][1] * PX:.1f}"'
                   f' fill="{wall}" transform="rotate({-w["angle"]} {x:.1f} {y:.1f})"/>')
    for t in level["traps"]:
        x, y = _xy(t["at"])
        color = "#d22" if t["cutsArm"] else ("#555" if t["tag"] == "Player" else "#824")
        if t["kind"] == "saw":
            r = 0.55 * t["size"] * PX
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{color}"/>')
        else:
            w, h = 1.15 * t["size"] * PX, 0.51 * t["size"] * PX
            out.append(f'<rect x="{x - w / 2:.1f}" y="{y - h / 2:.1f}" width="{w:.1f}"'
                       f' height="{h:.1f}" fill="{color}"'
                       f' transform="rotate({-t["angle"]} {x:.1f} {y:.1f})"/>')
    for h in level.get("hazards", []):
        # Each hazard's home point, orange, with its name; see the pictures in docs/hazards/.
        x, y = _xy(h["at"])
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{0.45 * PX:.1f}" fill="#f80"/>'
                   f'<text x="{x + 0.5 * PX:.1f}" y="{y:.1f}" font-size="20"'
                   f' font-family="sans-serif">{h["kind"]}</text>')
    for t in level["targets"]:
        x, y = _xy(t["at"])
        color = {"gem": "#3af", "active": "#3df", "collector": "#fd3", "decoy": "#a3f"}[t["kind"]]
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{0.35 * PX:.1f}" fill="{color}"/>')
    for p in level["pickups"]:
        x, y = _xy(p)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{0.15 * PX:.1f}" fill="#8f8"/>')
    if paths:
        for loss in level["losses"]:
            out.append(_path(loss["path"], "#e33", "12 8"))
        if level["hint"]:
            out.append(_path(level["hint"], "#fff", "4 6"))
        if level["solution"]:
            out.append(_path(level["solution"], "#2a2"))
    for p, color in ((level["shoulder"], "#ff7b54"), (level["hand"], "#ffc49b")):
        x, y = _xy(p)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{0.4 * PX:.1f}" fill="{color}"'
                   ' stroke="#c9774e" stroke-width="3"/>')
    return out


def write(level, file, _root):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * W * PX:.0f}" '
           f'height="{2 * H * PX:.0f}">'] + body(level)
    out.append(f'<text x="10" y="30" font-size="26" font-family="sans-serif">'
               f'{level["name"]}: {level["title"]}</text></svg>')
    with open(file, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
