#!/usr/bin/env python3
"""Makes every sound and music track of the game from scratch.

    python3 tools/sound/make_sounds.py

Effects and music are synthesised here (plain Python, no packages); voice lines are spoken by
espeak-ng; sox resamples, shapes and encodes. Output: content/sound/*.wav|ogg,
content/music/*.ogg and the two loader fixtures in tests/engine/audio/data/. Everything is
mono 22050 Hz; sox runs in repeatable mode, so the same script writes the same files.
"""

import functools
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

import trap_sounds_a
import trap_sounds_b

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUND = os.path.join(ROOT, "content", "sound")
MUSIC = os.path.join(ROOT, "content", "music")
FIXTURES = os.path.join(ROOT, "tests", "engine", "audio", "data")
TWO_PI = 2 * math.pi


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---------------------------------------------------------------- instruments
# Each writes one note into a sample buffer, wrapping around its end when `wrap` is set so
# that a looping track's last notes ring on into its first beat. A track plays the same notes
# again and again, so each note is rendered once (the cache) and only read afterwards.

def add(buf, start, samples, wrap):
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s


@functools.lru_cache(maxsize=None)
def pluck(hz, seconds, vol):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 6) * min(1.0, t * 400)
        out.append(vol * env * (math.sin(TWO_PI * hz * t) + 0.3 * math.sin(TWO_PI * 2 * hz * t)))
    return out


@functools.lru_cache(maxsize=None)
def bell(hz, seconds, vol):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 3.5) * min(1.0, t * 300)
        mod = 1.8 * math.exp(-t * 5) * math.sin(TWO_PI * 3.5 * hz * t)
        out.append(vol * env * math.sin(TWO_PI * hz * t + mod))
    return out


@functools.lru_cache(maxsize=None)
def marimba(hz, seconds, vol):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 9) * min(1.0, t * 500)
        out.append(vol * env * (math.sin(TWO_PI * hz * t) + 0.15 * math.sin(TWO_PI * 4 * hz * t)))
    return out


@functools.lru_cache(maxsize=None)
def pad(hz, seconds, vol):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t * 6) * min(1.0, (seconds - t) * 4)
        out.append(vol * env * (math.sin(TWO_PI * hz * t) + 0.5 * math.sin(TWO_PI * hz * 1.003 * t)))
    return out


@functools.lru_cache(maxsize=None)
def bass(hz, seconds, vol):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 3) * min(1.0, t * 200) * min(1.0, (seconds - t) * 40)
        phase = (hz * t) % 1.0
        tri = 4 * abs(phase - 0.5) - 1
        out.append(vol * env * tri)
    return out


@functools.lru_cache(maxsize=None)
def kick(vol):
    out = []
    phase = 0.0
    for i in range(int(0.18 * RATE)):
        t = i / RATE
        phase += TWO_PI * (50 + 90 * math.exp(-t * 30)) / RATE
        out.append(vol * math.exp(-t * 18) * math.sin(phase))
    return out


def hat(vol, rng):
    return [vol * math.exp(-i / RATE * 60) * rng.uniform(-1, 1) for i in range(int(0.05 * RATE))]


# ---------------------------------------------------------------- music

SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10]}


def chord_tones(root, quality):
    third = 3 if quality == "m" else 4
    return [root, root + third, root + 7]


MIN_TRACK_SECONDS = 60
# The sections a track cycles through, one pass of its progression each: the tune, the tune
# again, an answer (another motif, the beat thinned out), the tune.
FORM = "AABA"


def sections_for(track):
    """How many passes of the progression make at least MIN_TRACK_SECONDS, in whole rounds
    of FORM so that the loop comes back to the section it started with."""
    beat = 60.0 / track["bpm"]
    per_pass = len(track["progression"]) * 4 * beat
    rounds = math.ceil(MIN_TRACK_SECONDS / (per_pass * len(FORM)))
    return FORM * rounds


def compose(track):
    """A looping track of at least a minute: a chord per bar, bass on the beats, a seeded
    melody on chord and scale tones, (optionally) a light beat, in the sections of FORM. Notes
    that ring past the end wrap round into the start, so the loop has no seam."""
    rng = random.Random(track["seed"])
    beat = 60.0 / track["bpm"]
    form = sections_for(track)
    progression = track["progression"]
    bars = [(section, chord) for section in form for chord in progression]
    total = len(bars) * 4 * beat
    buf = [0.0] * int(round(total * RATE))
    key = track["key"]
    scale = [key + s for s in SCALES[track["scale"]]]
    lead = track["lead"]

    # A two-bar motif that comes back over every chord, bent to fit it: that is what makes it
    # a tune rather than a walk. The answer section has a motif of its own.
    motifs = {"A": [rng.choice(track["rhythms"]) for _ in range(2)]}
    steps = [rng.choice([-2, -1, 1, 2, 0, 3]) for _ in range(16)]
    motifs["B"] = [rng.choice(track["rhythms"]) for _ in range(2)]
    answer_steps = [rng.choice([-2, -1, 1, 2, 0, -3]) for _ in range(16)]

    for b, (section, (offset, quality)) in enumerate(bars):
        bar_start = b * 4 * beat
        root = key + offset
        tones = chord_tones(root, quality)
        motif = motifs[section]
        section_steps = steps if section == "A" else answer_steps
        for t in tones:
            add(buf, int(bar_start * RATE), pad(midi_hz(t), 4 * beat, 0.05), True)
        for q in range(4):
            note = root - 24 if q % 2 == 0 else root - 17
            add(buf, int((bar_start + q * beat) * RATE), bass(midi_hz(note), beat * 0.9, 0.22), True)
        if track["drums"] and section == "B":
            add(buf, int(bar_start * RATE), kick(0.3), True)
        elif track["drums"]:
            for q in range(4):
                at = int((bar_start + q * beat) * RATE)
                if q % 2 == 0:
                    add(buf, at, kick(0.35), True)
                add(buf, at + int(beat * 0.5 * RATE), hat(0.06, rng), True)
        # Melody: start on a chord tone an octave up, then follow the motif's steps in the
        # scale; land on chord tones at the start of each half-bar.
        degree = 0
        rhythm = motif[b % 2]
        at = 0.0
        for i, length in enumerate(rhythm):
            if at in (0.0, 2.0):
                degree = min(range(len(scale)), key=lambda d: abs(scale[d] % 12 - tones[i % 3] % 12))
            else:
                degree += section_steps[(i + b) % len(section_steps)]
            octave, d = divmod(degree, len(scale))
            note = scale[d] + 12 * (octave + 1)
            if length > 0:
                add(buf, int((bar_start + at * beat) * RATE),
                    lead(midi_hz(note), min(length * beat * 1.6, 1.5), track["lead_vol"]), True)
            at += abs(length)
    return buf


TRACKS = {
    "menu_1": dict(seed=11, bpm=96, key=60, scale="major", progression=[(0, ""), (9, "m"), (5, ""), (7, "")],
                   lead=bell, lead_vol=0.16, drums=False,
                   rhythms=[[1, 1, 1, 1], [1.5, 0.5, 2], [2, 1, 1]]),
    "menu_2": dict(seed=12, bpm=96, key=65, scale="major", progression=[(0, ""), (5, ""), (2, "m"), (7, "")],
                   lead=marimba, lead_vol=0.22, drums=False,
                   rhythms=[[0.5, 0.5, 1, 2], [1, 1, 2], [1, -1, 1, 1]]),
    "menu_3": dict(seed=13, bpm=100, key=62, scale="major", progression=[(0, ""), (7, ""), (9, "m"), (5, "")],
                   lead=pluck, lead_vol=0.2, drums=False,
                   rhythms=[[1, 1, 2], [0.5, 0.5, 0.5, 0.5, 2], [2, 2]]),
    "gameplay_1": dict(seed=21, bpm=120, key=67, scale="major", progression=[(0, ""), (5, ""), (9, "m"), (7, "")],
                       lead=pluck, lead_vol=0.2, drums=True,
                       rhythms=[[0.5, 0.5, 1, 0.5, 0.5, 1], [1, 0.5, 0.5, 2], [0.5, 0.5, 0.5, 0.5, 1, 1]]),
    "gameplay_2": dict(seed=22, bpm=116, key=57, scale="minor", progression=[(0, "m"), (8, ""), (3, ""), (10, "")],
                       lead=marimba, lead_vol=0.24, drums=True,
                       rhythms=[[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 1, 1, 1]]),
    "gameplay_3": dict(seed=23, bpm=128, key=64, scale="major", progression=[(0, ""), (9, "m"), (2, "m"), (7, "")],
                       lead=bell, lead_vol=0.15, drums=True,
                       rhythms=[[0.5, 0.5, 0.5, 0.5, 2], [1, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1]]),
    "select_1": dict(seed=31, bpm=108, key=69, scale="major", progression=[(0, ""), (7, ""), (5, ""), (7, "")],
                     lead=marimba, lead_vol=0.22, drums=True,
                     rhythms=[[1, 1, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2]]),
    "select_2": dict(seed=32, bpm=104, key=63, scale="major", progression=[(0, ""), (5, ""), (0, ""), (7, "")],
                     lead=bell, lead_vol=0.15, drums=False,
                     rhythms=[[2, 1, 1], [1, 1, 2], [0.5, 0.5, 1, 1, 1]]),
    "select_3": dict(seed=33, bpm=112, key=59, scale="minor", progression=[(0, "m"), (5, "m"), (8, ""), (7, "")],
                     lead=pluck, lead_vol=0.2, drums=True,
                     rhythms=[[1, 0.5, 0.5, 2], [0.5, 0.5, 0.5, 0.5, 1, 1], [2, 1, 1]]),
}


# ---------------------------------------------------------------- effects

def seq(*parts):
    """Concatenates (or, with an offset, overlays) note buffers: parts are (seconds, samples)."""
    end = max(int(at * RATE) + len(s) for at, s in parts)
    buf = [0.0] * end
    for at, s in parts:
        add(buf, int(at * RATE), s, False)
    return buf


def sweep(f0, f1, seconds, vol, shape="sine", decay=4.0):
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (i / n)
        phase += TWO_PI * f / RATE
        s = math.sin(phase)
        if shape == "square":
            s = max(-1.0, min(1.0, s * 4)) * 0.6
        env = math.exp(-t * decay) * min(1.0, t * 500) * min(1.0, (seconds - t) * 200)
        out.append(vol * env * s)
    return out


def whoosh(seconds, vol, lo, hi, seed):
    """Noise through a one-pole low-pass whose cutoff glides from lo to hi and back down."""
    rng = random.Random(seed)
    out, y = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        x = i / n
        cutoff = lo + (hi - lo) * math.sin(math.pi * x)
        a = 1 - math.exp(-TWO_PI * cutoff / RATE)
        y += a * (rng.uniform(-1, 1) - y)
        out.append(vol * math.sin(math.pi * x) * y * 3)
    return out


def thud(vol):
    out = kick(vol)
    return out + [0.0] * int(0.05 * RATE)


EFFECTS = {
    # Buttons: short and dry, kept as WAV.
    "click.wav": lambda: sweep(1400, 900, 0.07, 0.5, decay=40),
    "play_button.wav": lambda: seq((0, pluck(midi_hz(72), 0.25, 0.35)), (0.08, pluck(midi_hz(79), 0.3, 0.35))),
    "setting_button.wav": lambda: seq((0, sweep(900, 700, 0.05, 0.4, decay=60)), (0.06, sweep(1200, 1000, 0.05, 0.35, decay=60))),
    "choice_level.wav": lambda: seq((0, bell(midi_hz(76), 0.3, 0.3)), (0.07, bell(midi_hz(79), 0.3, 0.3)), (0.14, bell(midi_hz(84), 0.45, 0.3))),
    # A locked level tapped: two dull low knocks, a "not yet" against the choice's rising bells.
    "locked_level.wav": lambda: seq((0, sweep(240, 190, 0.07, 0.45, "square", 35)), (0.1, sweep(200, 150, 0.09, 0.45, "square", 35))),
    # Everything else as OGG.
    "hint.ogg": lambda: seq(*[(i * 0.06, bell(midi_hz(n), 0.4, 0.22)) for i, n in enumerate([79, 83, 86, 91, 95])]),
    "true.ogg": lambda: seq((0, bell(midi_hz(84), 0.5, 0.35)), (0.12, bell(midi_hz(88), 0.7, 0.35))),
    "sound_fail.ogg": lambda: seq((0, sweep(330, 300, 0.25, 0.3, "square", 3)), (0.22, sweep(260, 200, 0.45, 0.3, "square", 3))),
    "slide.ogg": lambda: whoosh(0.45, 0.5, 300, 3000, 41),
    "touch_failer.ogg": lambda: thud(0.7),
    "touch_trap.ogg": lambda: seq((0, sweep(1800, 120, 0.3, 0.35, "square", 6)), (0, whoosh(0.2, 0.3, 2000, 6000, 42))),
    "next_page_level.ogg": lambda: whoosh(0.25, 0.45, 600, 4500, 43),
    "rollback_1.ogg": lambda: sweep(900, 300, 0.5, 0.35, decay=2),
    "rollback_2.ogg": lambda: sweep(1100, 350, 0.55, 0.33, decay=2),
    "rollback_3.ogg": lambda: seq((0, sweep(700, 250, 0.35, 0.33, decay=3)), (0.3, pluck(midi_hz(72), 0.3, 0.25))),
    # A level's own win and fail sounds, for templates that want the common ones.
    "level_win.ogg": lambda: seq(*[(i * 0.1, pluck(midi_hz(n), 0.6, 0.3)) for i, n in enumerate([72, 76, 79, 84])]),
    "level_win_alt.ogg": lambda: seq(*[(i * 0.09, bell(midi_hz(n), 0.7, 0.22)) for i, n in enumerate([67, 72, 76, 79, 84])]),
    "level_fail.ogg": lambda: seq(*[(i * 0.22, sweep(midi_hz(n), midi_hz(n) * 0.97, 0.3, 0.3, "square", 3)) for i, n in enumerate([67, 66, 65])]),
    "level_fail_caught.ogg": lambda: seq((0, thud(0.7)), (0.05, whoosh(0.3, 0.35, 800, 5000, 44))),
    "level_fail_caught_alt.ogg": lambda: seq((0, sweep(600, 90, 0.6, 0.35, "square", 3)), (0.1, thud(0.5))),
}

EFFECTS.update(trap_sounds_a.effects(sys.modules[__name__]))
EFFECTS.update(trap_sounds_b.effects(sys.modules[__name__]))

# Voice lines: (file, text, espeak-ng voice, pitch 0-99, words per minute).
VOICES = [
    ("win_great.ogg", "Great!", "en-us", 70, 150),
    ("win_awesome.ogg", "Awesome!", "en-us", 72, 150),
    ("win_well_done.ogg", "Well done!", "en-gb", 68, 150),
    ("win_yes.ogg", "Yes!", "en-us", 75, 140),
    ("lose_oops.ogg", "Oops!", "en-us", 70, 140),
    ("lose_oh_no.ogg", "Oh no!", "en-gb", 65, 140),
    ("lose_try_again.ogg", "Try again!", "en-us", 68, 150),
]


# ---------------------------------------------------------------- output

def normalise(buf, peak=0.85):
    top = max(1e-9, max(abs(s) for s in buf))
    return [s * peak / top for s in buf]


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in buf))


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def write(path, buf, quality="3"):
    if path.endswith(".wav"):
        write_wav(path, buf)
        return
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, buf)
        sox(raw, "-C", quality, path)


def speak(path, text, voice, pitch, speed):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "voice.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, text],
                       check=True)
        # Brighter and a little bouncier than the plain voice, trimmed, a touch of room.
        sox(raw, "-r", str(RATE), "-c", "1", "-C", "3", path,
            "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse",
            "pitch", "300", "treble", "+4", "reverb", "25", "gain", "-n", "-1")


def main():
    for folder in (SOUND, MUSIC, FIXTURES):
        os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS.items():
        write(os.path.join(SOUND, name), normalise(make(), 0.8))
    for name, text, voice, pitch, speed in VOICES:
        speak(os.path.join(SOUND, name), text, voice, pitch, speed)
    for name, track in TRACKS.items():
        write(os.path.join(MUSIC, name + ".ogg"), normalise(compose(track), 0.7), quality="0")
    # Loader fixtures whose lengths the tests know: exactly 0.5 s and 1.25 s of tone.
    write(os.path.join(FIXTURES, "tone_500ms.wav"), pluck(440, 0.5, 0.5))
    write(os.path.join(FIXTURES, "tone_1250ms.ogg"), pluck(523.25, 1.25, 0.5))


if __name__ == "__main__":
    main()
