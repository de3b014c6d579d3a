#!/usr/bin/env python3
"""Draws resources/BrowserAwareness/monkey.png: the little monkey that peeks out of the notch while
browser awareness hides the companion (a see-no-evil monkey covering its eyes). Pure Python, so
the picture is reproducible on any machine: run it and commit the output."""

import math
import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 352, 388
SAMPLES = 3  # per axis, for antialiasing

FUR = (122, 78, 48)
FUR_DARK = (92, 56, 34)
FACE = (240, 196, 152)
EAR_INNER = (226, 160, 128)
HAND = (214, 168, 124)
INK = (44, 28, 20)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rotated_ellipse(cx, cy, rx, ry, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def smile(x, y):
    # A band along the lower half of a circle.
    d = math.hypot(x - 176, y - 262)
    return 30 <= d <= 37 and y > 268


# Back to front: body, ears, head, face, mouth, the hands over the eyes.
LAYERS = [
    (ellipse(176, 372, 120, 64), FUR_DARK),
    (ellipse(58, 196, 46, 50), FUR),
    (ellipse(294, 196, 46, 50), FUR),
    (ellipse(60, 198, 28, 32), EAR_INNER),
    (ellipse(292, 198, 28, 32), EAR_INNER),
    (ellipse(176, 200, 124, 128), FUR),
    (ellipse(176, 232, 94, 88), FACE),
    (ellipse(160, 250, 5, 4), INK),
    (ellipse(192, 250, 5, 4), INK),
    (smile, INK),
    (rotated_ellipse(124, 184, 58, 34, -12), HAND),
    (rotated_ellipse(228, 184, 58, 34, 12), HAND),
    (ellipse(86, 194, 14, 14), HAND),
    (ellipse(266, 194, 14, 14), HAND),
]


def pixel(px, py):
    totals = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            colour = None
            for inside, fill in LAYERS:
                if inside(x, y):
                    colour = fill
            if colour:
                for i in range(3):
                    totals[i] += colour[i]
                totals[3] += 1
    n = SAMPLES * SAMPLES
    if totals[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(totals[i] / totals[3]) for i in range(3)) + (round(255 * totals[3] / n),)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    rows = [[pixel(px, py) for px in range(WIDTH)] for py in range(HEIGHT)]
    out = root / "resources" / "BrowserAwareness" / "monkey.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png(WIDTH, HEIGHT, rows))
    print(out)


if __name__ == "__main__":
    main()
