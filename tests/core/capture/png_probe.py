"""Reads a PNG file without any imaging library (struct and zlib only), so that the game's
encoder is checked by a decoder that shares no code with it. Prints one line:

    <width> <height> <bit depth> <colour type> <r,g,b at each x,y asked>

python3 png_probe.py FILE [X,Y ...]   (X, Y: pixel column and row, rows from the top)
"""

import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path, last_row):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG signature")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        if zlib.crc32(kind + body) != crc:
            raise SystemExit(f"bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 2 or interlace != 0:
        return header, None
    raw, stride, bpp = zlib.decompress(idat), width * 3, 3
    if len(raw) != height * (1 + stride):
        raise SystemExit(f"{len(raw)} bytes of pixel data for {width}x{height} RGB")
    # Each row needs only the one above it: decode as far as the lowest row asked for.
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(min(height, last_row + 1)):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = previous[i], previous[i - bpp] if i >= bpp else 0
            add = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            line[i] = (line[i] + add) & 0xFF
        rows.append(line)
        previous = line
    return header, rows


def main():
    points = [tuple(int(v) for v in p.split(",")) for p in sys.argv[2:]]
    header, rows = read(sys.argv[1], max([y for _, y in points], default=-1))
    out = [str(v) for v in header[:4]]
    for x, y in points:
        out.append(",".join(str(v) for v in rows[y][3 * x:3 * x + 3]) if rows else "-")
    print(" ".join(out))


main()
