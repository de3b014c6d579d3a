"""The drawing kit of the tools that paint the program's small pictures in pure Python, so a
picture is reproducible on any machine: shapes as inside-tests, a stack of layers painted back to
front with supersampled edges, and an RGBA PNG writer."""

import math
import struct
import zlib


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rotated_ellipse(cx, cy, rx, ry, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def pixel(layers, px, py, samples):
    """The pixel's RGBA colour: each layer is (inside, fill), the last one covering a sample
    wins; a fill is an RGB tuple or a function of the sample's place."""
    totals = [0.0, 0.0, 0.0, 0.0]
    for sy in range(samples):
        for sx in range(samples):
            x = px + (sx + 0.5) / samples
            y = py + (sy + 0.5) / samples
            colour = None
            for inside, fill in layers:
                if inside(x, y):
                    colour = fill(x, y) if callable(fill) else fill
            if colour:
                for i in range(3):
                    totals[i] += colour[i]
                totals[3] += 1
    n = samples * samples
    if totals[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(totals[i] / totals[3]) for i in range(3)) + (round(255 * totals[3] / n),)


def render(layers, width, height, samples):
    return [[pixel(layers, px, py, samples) for px in range(width)] for py in range(height)]


def png(rows):
    """An 8-bit RGBA PNG of rows of (r, g, b, a) pixels."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
