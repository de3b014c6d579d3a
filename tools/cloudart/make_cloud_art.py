#!/usr/bin/env python3
"""Draws the onboarding's three cloud pictures into resources/Onboarding (onboarding-cloud-1..3,
PNG). Pure Python, so the art is reproducible on any machine: run it and commit the output.

Each cloud is a flat-bottomed heap of round puffs, white on top and shaded towards a cool lilac
underneath, with a soft antialiased rim on a transparent background."""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "artkit"))
from layered_art import png  # noqa: E402

TOP = (255, 255, 255)
UNDERSIDE = (226, 222, 240)

# Each cloud: picture size, then its puffs as (centre x as a fraction of the width, centre y and
# radius as fractions of the height), and the flat base's height as a fraction of the height.
CLOUDS = {
    "onboarding-cloud-1": ((480, 200), [(0.17, 0.66, 0.22), (0.34, 0.46, 0.30), (0.56, 0.40, 0.34),
                                        (0.76, 0.56, 0.26), (0.88, 0.70, 0.17), (0.48, 0.68, 0.24)], 0.90),
    "onboarding-cloud-2": ((560, 200), [(0.10, 0.72, 0.17), (0.24, 0.56, 0.26), (0.42, 0.42, 0.32),
                                        (0.60, 0.36, 0.30), (0.76, 0.52, 0.27), (0.90, 0.70, 0.17),
                                        (0.50, 0.70, 0.22)], 0.90),
    "onboarding-cloud-3": ((400, 200), [(0.20, 0.66, 0.24), (0.44, 0.42, 0.36), (0.70, 0.52, 0.30),
                                        (0.86, 0.72, 0.17)], 0.90),
}


def coverage(distance):
    """Antialiased coverage of a pixel whose centre lies `distance` inside an edge."""
    return max(0.0, min(1.0, distance + 0.5))


def render(size, puffs, base):
    width, height = size
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            x, y = px + 0.5, py + 0.5
            inside = -1e9
            for cx, cy, r in puffs:
                inside = max(inside, r * height - math.hypot(x - cx * width, y - cy * height))
            # A body under the puffs joins them into one heap, from the first puff to the last.
            left = min(cx for cx, _, _ in puffs) * width
            right = max(cx for cx, _, _ in puffs) * width
            reach = max(left - x, 0.0, x - right)
            inside = max(inside, 0.2 * height - math.hypot(reach, y - 0.70 * height))
            # Cut flat below the base line, the way clouds sit on their own floor of air.
            inside = min(inside, base * height - y)
            alpha = coverage(inside)
            shade = max(0.0, min(1.0, (y / height - 0.35) / 0.55))
            rgb = tuple(round(t * (1 - shade) + u * shade) for t, u in zip(TOP, UNDERSIDE))
            row.append((*rgb, round(alpha * 255)))
        rows.append(row)
    return rows


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/Onboarding")
    out.mkdir(parents=True, exist_ok=True)
    for name, (size, puffs, base) in CLOUDS.items():
        (out / f"{name}.png").write_bytes(png(render(size, puffs, base)))


if __name__ == "__main__":
    main()
