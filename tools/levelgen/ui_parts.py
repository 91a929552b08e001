"""ui_parts: the pieces every screen of the game scene is built from (rectangles, texts,
buttons, full images) and the ink of the captions; main_scene.py and the screens_*.py modules
build with them."""

from scene_objects import obj


def rect(anchor_min, anchor_max, size=(0, 0), at=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "sizeDelta": list(size), "anchoredPosition": list(at), "pivot": list(pivot)}


def full():
    return rect((0, 0), (1, 1))


# Dark ink for texts on the game's light backdrops and panels (contrast 6:1 and more on the
# peach wall, the cream panels and the level's background; docs/style.md).
CAPTION_INK = "#5a2e16"


def text(name, text, size, anchor, at, box=(900, 140), active=True, color="#ffffff",
         font=None):
    """A text; font "display" is the rounded face of titles, captions and buttons, the default
    the body face."""
    component = {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
                 "color": color, "raycastTarget": False}
    if font:
        component["font"] = font
    return obj(name, active=active, components=[rect(anchor, anchor, box, at), component])


def _calls(calls):
    return [{"target": t, "component": c, "method": m} for t, c, m in calls]


def button(name, art, anchor, at, calls=(), size=150, bounce=True, scale=None,
           extra=(), children=None, keep_aspect=True):
    """A button whose click runs calls. With bounce the click goes through BaseButton, which
    bounces the button and sounds the shared click first; without it the calls run at once
    (buttons that play their own sound at the press)."""
    path = f"{button.path}/{name}"
    box = size if isinstance(size, tuple) else (size, size)
    components = [rect(anchor, anchor, box, at),
                  {"type": "Image", "sprite": "art/" + art, "preserveAspect": keep_aspect}]
    if bounce:
        components += [
            {"type": "Button", "targetGraphic": path,
             "onClick": _calls([(path, "BaseButton", "ButtonClick")])},
            {"type": "BaseButton", "completedAnimCallback": _calls(calls)}]
    else:
        components.append({"type": "Button", "targetGraphic": path, "onClick": _calls(calls)})
    return obj(name, scale=scale, components=components + list(extra), children=children)


def full_image(name, color, active=True, catches=False, rect=None):
    return obj(name, active=active, components=[
        rect or full(), {"type": "Image", "color": color, "raycastTarget": catches}])
