"""The sounds of the hazards of levels 12 to 33 (traps/ plays them through TrapSound when the
part that makes the noise shows). make_sounds.py adds them to its effects; `kit` is that
module, whose instruments these are built from."""


def effects(kit):
    sweep, whoosh, thud, seq, pluck, bell, midi_hz = (kit.sweep, kit.whoosh, kit.thud, kit.seq,
                                                      kit.pluck, kit.bell, kit.midi_hz)

    def siren():
        # Two tones, high and low, twice: the alarm box going off.
        parts = []
        for i in range(4):
            hz = 980 if i % 2 == 0 else 740
            parts.append((i * 0.22, sweep(hz, hz * 0.98, 0.22, 0.35, "square", 1.5)))
        return seq(*parts)

    return {
        "trap_alarm.ogg": siren,
        "trap_spikes.ogg": lambda: seq((0, sweep(2400, 900, 0.08, 0.4, "square", 30)),
                                       (0.02, whoosh(0.12, 0.3, 3000, 8000, 51))),
        "trap_laser.ogg": lambda: seq((0, sweep(1600, 2600, 0.12, 0.3, "square", 10)),
                                      (0.05, sweep(3200, 1800, 0.1, 0.2, decay=20))),
        "trap_flame.ogg": lambda: whoosh(0.5, 0.5, 150, 1800, 52),
        "trap_watcher_turn.ogg": lambda: seq((0, bell(midi_hz(81), 0.35, 0.3)),
                                             (0.12, bell(midi_hz(76), 0.5, 0.3))),
        "trap_watcher_caught.ogg": lambda: seq((0, sweep(220, 200, 0.5, 0.4, "square", 2)),
                                               (0, thud(0.5))),
        "trap_beetle_go.ogg": lambda: seq((0, pluck(midi_hz(84), 0.12, 0.3)),
                                          (0.06, pluck(midi_hz(88), 0.15, 0.3))),
    }
