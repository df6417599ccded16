#!/usr/bin/env python3
"""Draws the soundtrack's short-term loudness curve as a PNG.

    build/art/music/dravonteks-music /tmp/t.mp3 --report /tmp/st.csv
    python3 scripts/plot-loudness.py /tmp/st.csv /tmp/st.png [/tmp/other.csv]

One pixel column per 0.25 s. Grey lines: every 5 LU from -40 to -5 LUFS
(-15 and -25 darker); blue ticks along the top: the section cuts; the first
curve is red, an optional second one (for before/after) is grey-green.
Standard library only, so it runs wherever the generator builds.
"""
import csv
import struct
import sys
import zlib

TOP, BOTTOM = -5.0, -40.0
HEIGHT, PX_PER_S = 350, 4


def read(path):
    with open(path) as f:
        rows = list(csv.DictReader(f))
    return [(float(r["seconds"]), float(r["lufs"]), r["section"]) for r in rows]


def png(path, pixels, width, height):
    raw = b"".join(b"\0" + bytes(v for px in pixels[y * width:(y + 1) * width] for v in px)
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    curves = [read(p) for p in [sys.argv[1]] + sys.argv[3:4]]
    width = int(max(c[-1][0] for c in curves) * PX_PER_S) + 1
    px = [(255, 255, 255)] * (width * HEIGHT)

    def y_of(lufs):
        u = (TOP - max(BOTTOM, min(TOP, lufs))) / (TOP - BOTTOM)
        return min(HEIGHT - 1, int(u * (HEIGHT - 1)))

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < HEIGHT:
            px[y * width + x] = colour

    for level in range(-40, -4, 5):
        for x in range(width):
            put(x, y_of(level), (150, 150, 150) if level in (-15, -25) else (215, 215, 215))
    previous = None
    for t, _, section in curves[0]:
        if section != previous:
            for y in range(12):
                put(int(t * PX_PER_S), y, (40, 80, 220))
            previous = section
    for curve, colour in reversed(list(zip(curves, [(220, 30, 30), (90, 150, 90)]))):
        last = None
        for t, lufs, _ in curve:
            x, y = int(t * PX_PER_S), y_of(lufs)
            if last:
                for yy in range(min(last[1], y), max(last[1], y) + 1):
                    put(x, yy, colour)
            put(x, y, colour)
            last = (x, y)
    png(sys.argv[2], px, width, HEIGHT)


if __name__ == "__main__":
    main()
