#!/usr/bin/env python3
"""Every music track is at least a minute long and loops without a click.

The music source loops each track from its last sample straight back to its first. A click is
a jump there: the step from the last sample to the first must be no bigger than the steps the
track takes anyway (its 99.9th percentile). The decoded files are read as sox gives them.

    music_loop_check.py content/music
"""

import array
import os
import subprocess
import sys

MIN_SECONDS = 60


def decode(path):
    raw = subprocess.run(["sox", "-V1", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                          "-"], check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    if sys.byteorder != "little":
        samples.byteswap()
    rate = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True,
                              text=True).stdout)
    return samples, rate


def problems(path):
    samples, rate = decode(path)
    name = os.path.basename(path)
    seconds = len(samples) / rate
    if seconds < MIN_SECONDS:
        yield f"{name}: {seconds:.1f} s long, shorter than {MIN_SECONDS} s"
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    usual = steps[int(len(steps) * 0.999)]
    seam = abs(samples[0] - samples[-1])
    if seam > usual:
        yield (f"{name}: the loop jumps by {seam} from its last sample to its first, more than "
               f"the {usual} the track's own steps stay under")


def main(folder):
    tracks = sorted(f for f in os.listdir(folder) if f.endswith(".ogg"))
    if not tracks:
        print(f"{folder}: no .ogg tracks", file=sys.stderr)
        return 1
    failed = [line for track in tracks for line in problems(os.path.join(folder, track))]
    for line in failed:
        print(line, file=sys.stderr)
    if not failed:
        print(f"{len(tracks)} tracks loop cleanly")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
