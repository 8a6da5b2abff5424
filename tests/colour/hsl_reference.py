#!/usr/bin/python3
"""Writes tests/colour/data/hsl_to_rgb.txt, the colours of hsl() triples
worked out in exact fractions by CSS Color 4's hslToRgb, independently of
the program:

    python3 tests/colour/hsl_reference.py > tests/colour/data/hsl_to_rgb.txt

Each line: hue in tenths of a degree, saturation and lightness in tenths of
a percent, then RRGGBB with each channel 255 f rounded halves to even. The
sample holds the corners, every sector's edges and a pseudo-random spread;
the last line counts the channels that fell exactly half-way, so that a
change of sample that lost them shows."""
from fractions import Fraction


def hsl_to_rgb(h, s, l):
    h = Fraction(h, 10) % 360
    s = Fraction(s, 1000)
    l = Fraction(l, 1000)
    a = s * min(l, 1 - l)
    halves = 0
    out = []
    for n in (0, 8, 4):
        k = (n + h / 30) % 12
        f = l - a * max(-1, min(k - 3, 9 - k, 1))
        v = 255 * f
        if v.denominator == 2:
            halves += 1
        out.append(round(v))  # Fraction rounds halves to even
    return out, halves


def sample():
    cases = []
    for h in (0, 300, 600, 900, 1200, 1800, 2400, 3000, 3599, 3600, 1, 2105):
        for s in (0, 1, 500, 999, 1000):
            for l in (0, 1, 250, 500, 502, 750, 999, 1000):
                cases.append((h, s, l))
    seed = 1998
    for _ in range(600):
        seed = (seed * 1103515245 + 12345) % 2**31
        cases.append((seed % 3601, (seed >> 12) % 1001, (seed >> 3) % 1001))
    return cases


halves = 0
for h, s, l in sample():
    rgb, half = hsl_to_rgb(h, s, l)
    halves += half
    print(h, s, l, "%02X%02X%02X" % tuple(rgb))
print("halves", halves)
