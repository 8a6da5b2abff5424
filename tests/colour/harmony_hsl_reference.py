#!/usr/bin/python3
"""Writes tests/colour/data/harmony_hsl.txt, the hue rules on the HSL wheel
for a sample of colours, worked out in exact rationals by CSS Color 4's
own formulas (rgbToHsl, then hslToRgb), independently of the program:

    python3 tests/colour/harmony_hsl_reference.py > tests/colour/data/harmony_hsl.txt

Each line: RRGGBB, the rule's word, then the RRGGBB of each colour after the
primary: the exact channel rounded to a whole number, halves to even. The
last line counts the channels that were exact halves, so a change of sample
that lost them shows."""
from fractions import Fraction
import random

TURNS = {
    "complementary": [180],
    "split": [150, 210],
    "analogous": [-30, 30],
    "triadic": [120, 240],
    "square": [90, 180, 270],
    "rectangle": [60, 180, 240],
}


def rgb_to_hsl(r, g, b):
    """CSS Color 4's rgbToHsl on exact fractions: hue in degrees."""
    mx, mn = max(r, g, b), min(r, g, b)
    light = (mn + mx) / 2
    d = mx - mn
    hue, sat = Fraction(0), Fraction(0)
    if d != 0:
        sat = 0 if light in (0, 1) else (mx - light) / min(light, 1 - light)
        if mx == r:
            hue = (g - b) / d + (6 if g < b else 0)
        elif mx == g:
            hue = (b - r) / d + 2
        else:
            hue = (r - g) / d + 4
        hue *= 60
    return hue, sat, light


def hsl_to_rgb(hue, sat, light):
    """CSS Color 4's hslToRgb on exact fractions."""
    hue = hue % 360

    def f(n):
        k = (n + hue / 30) % 12
        a = sat * min(light, 1 - light)
        return light - a * max(-1, min(k - 3, 9 - k, 1))
    return f(0), f(8), f(4)


def round_half_even(x):
    return round(x)  # Python rounds a Fraction half to even


def sample():
    chosen = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (51, 102, 153), (255, 0, 1),
              (1, 0, 0), (254, 255, 255), (128, 127, 127), (0, 0, 1), (255, 255, 0),
              (10, 20, 30), (200, 100, 50), (1, 2, 3), (254, 253, 255)]
    rng = random.Random(30)
    return chosen + [tuple(rng.randrange(256) for _ in range(3)) for _ in range(600)]


def main():
    halves = 0
    for rgb in sample():
        if rgb[0] == rgb[1] == rgb[2]:
            continue
        hue, sat, light = rgb_to_hsl(*(Fraction(c, 255) for c in rgb))
        for word, offsets in TURNS.items():
            codes = []
            for offset in offsets:
                channels = [c * 255 for c in hsl_to_rgb(hue + offset, sat, light)]
                halves += sum(1 for c in channels if c.denominator == 2)
                codes.append('%02X%02X%02X' % tuple(round_half_even(c) for c in channels))
            print('%02X%02X%02X' % rgb, word, ' '.join(codes))
    print('halves', halves)


main()
