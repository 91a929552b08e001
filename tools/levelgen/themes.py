"""The looks a level can wear: its background, the material of its walls and the colours the
designer's sketch and the contact sheet draw it in.

A level's source names its theme ("theme": "night"); left out, it is "day", the warm room the
first levels use. Special levels wear the other themes, so they look special at a glance. Each
theme's art is in content/art/ (background_NAME.svg, wall_NAME.svg).
"""

# name: background art, wall art, and the sketch's colours for the background and the walls.
THEMES = {
    "day": {"background": "background", "wall": "wall_block",
            "sketch": ("#ffb88c", "#6b4a3a")},
    "night": {"background": "background_night", "wall": "wall_stone",
              "sketch": ("#1f2552", "#8a8f98")},
    "dusk": {"background": "background_dusk", "wall": "wall_block",
             "sketch": ("#c8728a", "#6b3b4f")},
    "forest": {"background": "background_forest", "wall": "wall_stone",
               "sketch": ("#74bb78", "#5a3d2b")},
    "ice": {"background": "background_ice", "wall": "wall_ice",
            "sketch": ("#c4e6f7", "#5ea9d1")},
    "lava": {"background": "background_lava", "wall": "wall_metal",
             "sketch": ("#5a1a12", "#5c6773")},
    "candy": {"background": "background_candy", "wall": "wall_candy",
              "sketch": ("#e7c6f5", "#ff6fb0")},
}
DEFAULT = "day"


def names():
    return tuple(THEMES)


def theme(name):
    """The theme called name; level_source has already refused names that are not here."""
    return THEMES[name]
