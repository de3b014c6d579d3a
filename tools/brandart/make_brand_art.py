#!/usr/bin/env python3
"""Draws the brand art into resources/Brand: the tray glyph (SVG) and the application icon and
logo (PNG). Pure Python, so the art is reproducible on any machine: run it and commit the output.

The mark is a wisp: a round head with a trail of three shrinking circles, in brand blue."""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "artkit"))
from layered_art import png  # noqa: E402

BRAND_BLUE = (10, 133, 255)
WHITE = (255, 255, 255)

# The mark in a unit square: (centre x, centre y, radius).
WISP = [(0.56, 0.40, 0.26), (0.27, 0.72, 0.085), (0.17, 0.84, 0.06), (0.10, 0.93, 0.04)]


def glyph_svg():
    circles = "\n".join(
        f'  <circle cx="{x * 18:.2f}" cy="{y * 18:.2f}" r="{r * 18:.2f}" fill="#000"/>' for x, y, r in WISP)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18">\n'
            f"{circles}\n</svg>\n")


def coverage(distance):
    """Antialiased coverage of a pixel whose centre lies `distance` inside an edge."""
    return max(0.0, min(1.0, distance + 0.5))


def render(size, background):
    pixels = []
    corner = size * 0.22
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            alpha = 1.0
            if background:
                dx = max(corner - x, x - (size - corner), 0)
                dy = max(corner - y, y - (size - corner), 0)
                alpha = coverage(corner - math.hypot(dx, dy))
            colour = BRAND_BLUE if background else BRAND_BLUE
            ink = 0.0
            for cx, cy, r in WISP:
                margin = 0.12 if background else 0.0
                scale = size * (1 - 2 * margin)
                d = r * scale - math.hypot(x - (margin * size + cx * scale), y - (margin * size + cy * scale))
                ink = max(ink, coverage(d))
            if background:
                rgb = tuple(round(c * (1 - ink) + w * ink) for c, w in zip(colour, WHITE))
                row.append((*rgb, round(alpha * 255)))
            else:
                row.append((*BRAND_BLUE, round(ink * 255)))
        pixels.append(row)
    return pixels



def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/Brand")
    out.mkdir(parents=True, exist_ok=True)
    (out / "FablewispIconBar.svg").write_text(glyph_svg())
    (out / "FablewispIcon.png").write_bytes(png(render(256, background=True)))
    (out / "FablewispLogo.png").write_bytes(png(render(128, background=False)))


if __name__ == "__main__":
    main()
