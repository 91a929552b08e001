#!/usr/bin/env python3
"""Makes the game's own short videos from drawn frames.

    python3 tools/video/make_videos.py

ffmpeg draws every frame from its colour and drawing filters (no footage, no pictures from
elsewhere) and encodes H.264 in MP4, silent, small enough for the browser build:

- content/video/ad.mp4: the full-screen ad of the local ad network (portrait, 4 s).
- content/video/promo_*.mp4: the cross-promotion card's videos (square, 3 s each), which the
  local services backend offers for download.
- tests/engine/video/data/tiny.mp4: 8 frames of 16 by 16 for the video player's tests.

The encoder runs single-threaded with fixed settings, so the same script writes the same files.
"""

import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VIDEO = os.path.join(ROOT, "content", "video")
FIXTURES = os.path.join(ROOT, "tests", "engine", "video", "data")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def encode(out, width, height, seconds, fps, filters):
    source = f"color=c=#ffb88c:s={width}x{height}:r={fps}:d={seconds}"
    subprocess.run([
        "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source,
        "-vf", ",".join(filters), "-an", "-c:v", "libx264", "-preset", "veryslow",
        "-tune", "animation", "-crf", "30", "-pix_fmt", "yuv420p", "-threads", "1",
        "-g", str(fps * seconds), "-movflags", "+faststart", "-fflags", "+bitexact",
        "-flags:v", "+bitexact", "-map_metadata", "-1", out,
    ], check=True)


def text(words, size, y, color="white"):
    return (f"drawtext=fontfile={FONT}:text='{words}':fontsize={size}:fontcolor={color}"
            f":x=(w-text_w)/2:y={y}")


def ad():
    # A gem swinging on an arm over a sunset band. Nothing on it looks like a button: the ad
    # screen's video takes no presses.
    encode(os.path.join(VIDEO, "ad.mp4"), 360, 640, 4, 15, [
        "drawbox=x=0:y=420:w=360:h=220:color=#e0735a:t=fill",
        "drawbox=x='150+90*sin(2*PI*t/2)':y='250+40*cos(2*PI*t/2)':w=60:h=60:color=#3fc1c9:t=fill",
        "drawbox=x='160+90*sin(2*PI*t/2)':y='260+40*cos(2*PI*t/2)':w=40:h=40:color=#ffffff@0.6:t=fill",
        text("TINDERLOFT", 44, 80),
        text("Grab the gem!", 28, 150, "#5a2a1a"),
    ])


def promo(name, title, color):
    # The card is square: the promoted game's name over a block that bounces across.
    encode(os.path.join(VIDEO, f"promo_{name}.mp4"), 240, 240, 3, 15, [
        f"drawbox=x='20+160*abs(sin(PI*t/3))':y=120:w=40:h=40:color={color}:t=fill",
        text(title, 30, 40, "#5a2a1a"),
    ])


def fixture():
    subprocess.run([
        "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=16x16:r=8:d=1",
        "-vf", "drawbox=x=0:y=0:w=8:h=16:color=blue:t=fill", "-an", "-c:v", "libx264",
        "-preset", "veryslow", "-pix_fmt", "yuv420p", "-threads", "1", "-fflags", "+bitexact",
        "-flags:v", "+bitexact", "-map_metadata", "-1",
        os.path.join(FIXTURES, "tiny.mp4"),
    ], check=True)


def main():
    os.makedirs(VIDEO, exist_ok=True)
    os.makedirs(FIXTURES, exist_ok=True)
    ad()
    promo("rivets", "RIVETS", "#3fc1c9")
    promo("kiteway", "KITEWAY", "#8e6cc9")
    fixture()


if __name__ == "__main__":
    main()
