"""Small constructors for the objects of a template, in the format of docs/level-format.md."""

import layers

ART_PIXELS_PER_UNIT = 100  # the sprite loader's scale: an art file's pixels per world unit


def obj(name, children=None, components=None, position=None, angle=0.0, scale=None, tag=None,
        layer=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    transform = {}
    if position is not None and tuple(position) != (0, 0):
        transform["position"] = [round(v, 4) for v in position]
    if angle:
        transform["rotation"] = [0, 0, round(angle, 4)]
    if scale is not None:
        transform["scale"] = [round(v, 4) for v in scale]
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(art, order, color=None, flip_y=False):
    c = {"type": "SpriteRenderer", "sprite": "art/" + art, "sortingOrder": order}
    if color:
        c["color"] = color
    if flip_y:
        c["flipY"] = True
    return c


def sprite_object(name, art, order, position=None, scale=1.0, angle=0.0, color=None,
                  active=True):
    return obj(name, position=position, angle=angle, scale=[scale, scale], active=active,
               components=[sprite(art, order, color)])


def line(points, width, color, order):
    return {"type": "LineRenderer",
            "positions": [[round(x, 4), round(y, 4)] for x, y in points],
            "startWidth": width, "endWidth": width, "startColor": color, "endColor": color,
            "useWorldSpace": True, "sortingOrder": order}


def box_wall(name, at, size, angle, art="wall_block"):
    # The block art is 128 px square; the collider is the art's square, scaled with it.
    side = 128 / ART_PIXELS_PER_UNIT
    return obj(name, position=at, angle=angle, layer=layers.WALL,
               scale=[size[0] / side, size[1] / side],
               components=[sprite(art, layers.ORDER_WALL),
                           {"type": "BoxCollider", "size": [side, side]}])
