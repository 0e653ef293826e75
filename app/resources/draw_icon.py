#!/usr/bin/python3
"""Draws KavelStudio's desktop icon, a rung between two power rails with a
contact and a coil on a blue tile, as PNG files at the icon theme's sizes:
    python3 app/resources/draw_icon.py OUTDIR
writes OUTDIR/<n>x<n>/kavelstudio.png for each size.
"""
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4  # per pixel and axis

TILE = (0x1F, 0x4E, 0x8C)
INK = (0xFF, 0xFF, 0xFF)
COIL = (0xFF, 0xD7, 0x00)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shapes(size):
    """The shapes in unit coordinates, each a colour and a test of a point."""
    line = max(0.07, 1.5 / size)

    def rect(x0, y0, x1, y1):
        return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

    def ring(cx, cy, r, w):
        return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2

    h = line / 2
    return [
        (TILE, lambda x, y: inside_rounded(x, y, 0.02, 0.02, 0.98, 0.98, 0.16)),
        (INK, rect(0.16 - h, 0.16, 0.16 + h, 0.84)),           # left rail
        (INK, rect(0.84 - h, 0.16, 0.84 + h, 0.84)),           # right rail
        (INK, rect(0.16, 0.5 - h, 0.33, 0.5 + h)),             # wire to the contact
        (INK, rect(0.33 - h, 0.34, 0.33 + h, 0.66)),           # contact
        (INK, rect(0.45 - h, 0.34, 0.45 + h, 0.66)),
        (INK, rect(0.45, 0.5 - h, 0.56, 0.5 + h)),             # wire to the coil
        (COIL, ring(0.655, 0.5, 0.1, line)),                   # coil
        (INK, rect(0.755, 0.5 - h, 0.84, 0.5 + h)),            # wire to the rail
    ]


def draw(size):
    parts = shapes(size)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for c, test in parts:
                        if test(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in SIZES:
        folder = os.path.join(sys.argv[1], "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "kavelstudio.png"), "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
