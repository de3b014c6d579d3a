#!/usr/bin/env python3
"""Draws resources/BrowserAwareness/monkey.png: the little monkey that peeks out of the notch while
browser awareness hides the companion (a see-no-evil monkey covering its eyes). Pure Python, so
the picture is reproducible on any machine: run it and commit the output."""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "artkit"))
from layered_art import ellipse, png, render, rotated_ellipse  # noqa: E402

WIDTH, HEIGHT = 352, 388
SAMPLES = 3  # per axis, for antialiasing

FUR = (122, 78, 48)
FUR_DARK = (92, 56, 34)
FACE = (240, 196, 152)
EAR_INNER = (226, 160, 128)
HAND = (214, 168, 124)
INK = (44, 28, 20)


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


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    out = root / "resources" / "BrowserAwareness" / "monkey.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png(render(LAYERS, WIDTH, HEIGHT, SAMPLES)))
    print(out)


if __name__ == "__main__":
    main()
