"""The sounds of the bombs, the spring fist, the snow gun and the smoke, made with the
instruments of make_sounds.py (passed in as `k`, so this file needs nothing of its own)."""


def effects(k):
    """File name -> function making the samples."""
    return {
        # A bomb going off: a low boom under a burst of noise that dies away.
        "bomb_blast.ogg": lambda: k.seq((0, k.sweep(140, 40, 0.7, 0.6, decay=4)),
                                        (0, k.whoosh(0.6, 0.5, 4000, 400, 51)),
                                        (0.02, k.thud(0.6))),
        # The fist: a spring's twang and the slap of the glove.
        "fist_punch.ogg": lambda: k.seq((0, k.sweep(300, 900, 0.12, 0.35, "square", 8)),
                                        (0.08, k.thud(0.55)),
                                        (0.1, k.sweep(900, 500, 0.25, 0.2, decay=10))),
        # The snow gun: a soft hiss of air opening out.
        "snow_puff.ogg": lambda: k.whoosh(0.4, 0.45, 3000, 9000, 52),
        # Smoke falling on the fire: a long low hiss.
        "smoke_hiss.ogg": lambda: k.whoosh(0.9, 0.4, 500, 2500, 53),
    }
