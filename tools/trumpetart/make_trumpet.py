#!/usr/bin/env python3
"""Draws resources/VoiceTrumpet/VoiceTrumpet.png: the brass trumpet that rises beside a partner
companion during a voice conversation, standing on its mouthpiece with the bell open to the top
(where the listening waveform hangs). Pure Python, so the picture is reproducible on any
machine: run it and commit the output."""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "artkit"))
from layered_art import ellipse, png, rect, render, rounded_rect  # noqa: E402

# Twice the 103 x 240 point frame the trumpet is drawn in.
WIDTH, HEIGHT = 206, 480
SAMPLES = 3  # per axis, for antialiasing
CX = WIDTH / 2

BRASS = (236, 184, 64)
BRASS_LIGHT = (255, 226, 132)
BRASS_DARK = (176, 124, 34)
BELL_INSIDE = (120, 78, 22)
VALVE_CAP = (250, 240, 214)


def bell_half_width(y):
    # The bell flares from the tube (y 200) to the rim (y 24).
    if y < 24 or y > 200:
        return None
    t = (200 - y) / 176
    return 9 + 88 * t ** 2.6


def bell(x, y):
    w = bell_half_width(y)
    return w is not None and abs(x - CX) <= w


def bell_mouth(x, y):
    return ((x - CX) / 94) ** 2 + ((y - 26) / 14) ** 2 <= 1.0


def bell_inside(x, y):
    return ((x - CX) / 82) ** 2 + ((y - 26) / 9) ** 2 <= 1.0


def loop(x, y):
    # The tuning slide: a U of tube beside the main one.
    d = math.hypot(x - (CX + 24), y - 372)
    return (13 <= d <= 22 and y >= 372) or (CX + 2 <= x <= CX + 11 and 300 <= y <= 372) or (
        CX + 37 <= x <= CX + 46 and 300 <= y <= 372)


# Back to front.
LAYERS = [
    (loop, lambda x, y: BRASS_DARK),
    (bell, lambda x, y: BRASS_LIGHT if x < CX - bell_half_width(y) * 0.45 else BRASS),
    (bell_mouth, lambda x, y: BRASS_DARK),
    (bell_inside, lambda x, y: BELL_INSIDE),
    (rect(CX - 9, 196, CX + 9, 430), lambda x, y: BRASS_LIGHT if x < CX - 3 else BRASS),
    # The valve block and its three pistons.
    (rounded_rect(CX - 30, 236, CX + 30, 300, 8), lambda x, y: BRASS_DARK if x > CX + 18 else BRASS),
    (rounded_rect(CX - 26, 224, CX - 12, 242, 4), lambda x, y: VALVE_CAP),
    (rounded_rect(CX - 7, 224, CX + 7, 242, 4), lambda x, y: VALVE_CAP),
    (rounded_rect(CX + 12, 224, CX + 26, 242, 4), lambda x, y: VALVE_CAP),
    (rect(CX - 30, 262, CX + 30, 268), lambda x, y: BRASS_LIGHT),
    # The mouthpiece at the foot.
    (ellipse(CX, 442, 15, 12), lambda x, y: BRASS_DARK),
    (rounded_rect(CX - 6, 428, CX + 6, 470, 5), lambda x, y: BRASS_LIGHT if x < CX - 1 else BRASS),
    (ellipse(CX, 470, 13, 6), lambda x, y: BRASS_DARK),
]


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    out = root / "resources" / "VoiceTrumpet" / "VoiceTrumpet.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(png(render(LAYERS, WIDTH, HEIGHT, SAMPLES)))
    print(out)


if __name__ == "__main__":
    main()
