"""design_parts: the pieces every design family builds its rooms from (walls, saws, spikes) and
the part of the view that every screen shows, which designs keep what matters inside."""

SAFE_X = 3.9
SAFE_TOP = 5.9  # the bar takes the top 1.7 of the 8 above the centre, and a little margin
SAFE_BOTTOM = -7.2
SHOULDER = [0, -6.6]
HAND = [0, -5.4]
VIEW_EDGE = 4.5  # the view's half width on every screen; the level's bounds stand beyond it
SAW_ART_RADIUS = 0.64  # the saw's drawing at size 1, larger than what it cuts with


def r2(v):
    return round(v, 2)


def wall(x0, x1, y, thick=0.6):
    """A horizontal wall from x0 to x1 (clipped to the view) at height y."""
    x0, x1 = max(x0, -VIEW_EDGE), min(x1, VIEW_EDGE)
    return {"at": [r2((x0 + x1) / 2), r2(y)], "size": [r2(x1 - x0), thick]}


def upright(x, y0, y1, thick=0.6):
    """A vertical wall at x from height y0 to y1."""
    return {"at": [r2(x), r2((y0 + y1) / 2)], "size": [thick, r2(y1 - y0)]}


def block(x, y, w, h=None, angle=0):
    out = {"at": [r2(x), r2(y)], "size": [r2(w), r2(w if h is None else h)]}
    if angle:
        out["angle"] = angle
    return out


def saw(x, y, size=0.8, cuts=False):
    trap = {"kind": "saw", "at": [r2(x), r2(y)], "size": r2(size)}
    if cuts:
        trap["cutsArm"] = True
    return trap


def spikes(x, y, angle=0, second_kind=True):
    trap = {"kind": "spikes", "at": [r2(x), r2(y)], "angle": angle}
    if second_kind:
        trap["tag"] = "Player2"
    return trap
