#!/usr/bin/env python3
"""contact_sheet: a picture of every level, thirty to a page, and the difficulty plot.

    python3 tools/levelgen/contact_sheet.py        (make levels-sheet)

Writes docs/levels/levels_001-030.svg ... (and a .png of each with rsvg-convert, when it is
installed), docs/levels/difficulty.svg: each level's robustness, the share of slightly
changed replays of its winning path that still win (tools/solver/solve.py), with the average of
each group of five (harder levels have lower robustness, so the line should fall), and
docs/levels/depth.svg: each level's win share, the share of the solver's plausible paths that
win (solve.py --depth), with the averages of each group of five and each block of thirty.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_source  # noqa: E402
import levelgen  # noqa: E402
import preview  # noqa: E402

TOTAL = 270
PER_PAGE = 30
COLUMNS = 6
TILE_SCALE = 0.3
LABEL = 34  # pixels under each tile for its number and title


def level_for(root, number, specials):
    """(source path, level) that the game plays as this number, or (None, None)."""
    special = next((name for name, n in specials.items() if n == number), None)
    folder = os.path.join(root, "content", "levels")
    path = (os.path.join(folder, "special", special + ".json") if special
            else os.path.join(folder, f"lv{number}.json"))
    if not os.path.exists(path):
        return None, None
    return path, level_source.read_level(path, os.path.relpath(path, root), need_solution=False)


def _tile(number, level, x, y, w, h):
    out = [f'<g transform="translate({x:.1f} {y:.1f})">']
    if level:
        out.append(f'<g transform="scale({TILE_SCALE})">')
        out += preview.body(level)
        out.append("</g>")
        label = f'{number} {level["title"]}'[:22] + (" *" if level["theme"] != "day" else "")
    else:
        out.append(f'<rect width="{w:.1f}" height="{h:.1f}" fill="#ddd"/>')
        label = f"{number}: no source"
    out.append(f'<rect width="{w:.1f}" height="{h:.1f}" fill="none" stroke="#333"'
               ' stroke-width="2"/>')
    out.append(f'<text x="4" y="{h + 24:.1f}" font-size="15" font-family="sans-serif">'
               f'{label}</text></g>')
    return out


def page(root, first, specials):
    sw, sh = preview.size()
    w, h = sw * TILE_SCALE, sh * TILE_SCALE
    rows = PER_PAGE // COLUMNS
    width, height = COLUMNS * (w + 12) + 12, rows * (h + LABEL + 12) + 60
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}">',
           f'<rect width="{width:.0f}" height="{height:.0f}" fill="#fff"/>',
           f'<text x="12" y="38" font-size="28" font-family="sans-serif">Levels {first} to '
           f'{first + PER_PAGE - 1} (* a special level)</text>']
    for k in range(PER_PAGE):
        number = first + k
        _, level = level_for(root, number, specials)
        out += _tile(number, level, 12 + (k % COLUMNS) * (w + 12),
                     60 + (k // COLUMNS) * (h + LABEL + 12), w, h)
    return "\n".join(out + ["</svg>"]) + "\n"


def _figures(root, specials, figure):
    """[(number, value)] of every level the game plays that has the figure."""
    points = []
    for number in range(1, TOTAL + 1):
        _, level = level_for(root, number, specials)
        value = figure(level) if level else None
        if value is not None:
            points.append((number, value))
    return points


def _plot(points, specials, captions, blocks=False):
    """Each level's figure (0 to 1) as a dot, the average of each group of five as a red line
    and, with blocks, the average of each block of thirty as a grey step."""
    width, height, left, bottom = 1000, 440, 60, 50
    pw, ph = width - left - 20, height - bottom - 60

    def xy(n, r):
        return left + (n - 1) / (TOTAL - 1) * pw, 60 + (1 - r) * ph
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#fff"/>']
    for k, caption in enumerate(captions):
        dy = f' dy="{1.2 * k:.1f}em"' if k else ""
        out.append(f'<text x="60" y="24"{dy} font-size="16" font-family="sans-serif">'
                   f'{caption}</text>')
    for r in (0, 0.25, 0.5, 0.75, 1):
        x0, y = xy(1, r)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + pw}" y2="{y:.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{left - 8}" y="{y + 5:.1f}" font-size="14" text-anchor="end"'
                   f' font-family="sans-serif">{r:.2f}</text>')
    for n in range(1, TOTAL + 1, 30):
        x, _ = xy(n, 0)
        out.append(f'<text x="{x:.1f}" y="{height - 20}" font-size="14" text-anchor="middle"'
                   f' font-family="sans-serif">{n}</text>')
    for n, r in points:
        x, y = xy(n, r)
        color = "#e67e22" if n in specials.values() else "#3a7bd5"
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3" fill="{color}"/>')
    if blocks:
        by_block = {}
        for n, r in points:
            by_block.setdefault((n - 1) // 30, []).append(r)
        for b, rs in sorted(by_block.items()):
            (x0, y), (x1, _) = xy(b * 30 + 1, sum(rs) / len(rs)), xy(b * 30 + 30, 0)
            out.append(f'<line x1="{x0:.1f}" y1="{y:.1f}" x2="{x1:.1f}" y2="{y:.1f}" '
                       'stroke="#555" stroke-width="3" stroke-dasharray="8 4"/>')
    groups = {}
    for n, r in points:
        groups.setdefault((n - 1) // 5, []).append(r)
    line = [xy(g * 5 + 3, sum(rs) / len(rs)) for g, rs in sorted(groups.items())]
    if len(line) > 1:
        d = " ".join(f"{x:.1f},{y:.1f}" for x, y in line)
        out.append(f'<polyline points="{d}" fill="none" stroke="#c0392b" stroke-width="2"/>')
    return "\n".join(out + ["</svg>"]) + "\n"


def difficulty_plot(root, specials):
    return _plot(_figures(root, specials, lambda level: level["robustness"]), specials, [
        "Robustness of each level's winning path: the share of perturbed replays that still "
        "win (orange: special levels).",
        "Lower is harder; the red line is the average of each group of five."])


def depth_plot(root, specials):
    return _plot(_figures(root, specials,
                          lambda level: (level["depth"] or {}).get("winShare")), specials, [
        "Win share of each level: the share of the solver's 80 plausible paths that win "
        "(orange: special levels).",
        "Lower asks more thought; red: the average of each group of five, grey: of each block "
        "of thirty."], blocks=True)


def main():
    root = levelgen.ROOT
    specials = levelgen.special_numbers(root)
    folder = os.path.join(root, "docs", "levels")
    os.makedirs(folder, exist_ok=True)
    files = []
    for first in range(1, TOTAL + 1, PER_PAGE):
        name = os.path.join(folder, f"levels_{first:03d}-{first + PER_PAGE - 1:03d}.svg")
        with open(name, "w", encoding="utf-8") as f:
            f.write(page(root, first, specials))
        files.append(name)
    for name, plot in (("difficulty.svg", difficulty_plot), ("depth.svg", depth_plot)):
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(plot(root, specials))
        files.append(path)
    converter = shutil.which("rsvg-convert")
    for name in files:
        if converter:
            subprocess.run([converter, name, "-o", name[:-4] + ".png"], check=True)
        print("wrote", os.path.relpath(name, root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
