#!/usr/bin/python3
"""Writes tests/colour/data/linear_means.txt, the mean in linear light of
small areas of pixels, worked out independently of the program in 50-digit
arithmetic (mpmath):

    python3 tests/colour/sample_reference.py > tests/colour/data/linear_means.txt

Each line: a name, the mean's RRGGBB, then the area's pixels as RRGGBB.
The areas are chequers of two colours as the pick's 3 x 3 and 5 x 5 samples
see them, the same cut by a screen corner or edge (only the pixels on the
screen), single pixels, and seeded random areas. A mean whose channel lies
within 1e-12 of a rounding half-way point would depend on how the halves
are broken: that happens only where every pixel's channel lies on the
curve's straight part (0..10), and there the mean is worked out exactly in
fractions and rounded half to even. Anywhere else the script stops."""
from fractions import Fraction

from mpmath import mp, mpf, floor

mp.dps = 50


def decode(value):
    c = mpf(value) / 255
    return c / mpf("12.92") if c <= mpf("0.04045") else ((c + mpf("0.055")) / mpf("1.055")) ** mpf("2.4")


def encode(linear):
    if linear <= mpf("0.0031308"):
        return linear * mpf("12.92")
    return mpf("1.055") * linear ** (1 / mpf("2.4")) - mpf("0.055")


def exact_mean(values):
    """On the straight part both ways: decode is c / 12.92, and the mean
    (at most 10 / 255 / 12.92 < 0.0031308) encodes as 12.92 x."""
    linear = sum(Fraction(v, 255) / Fraction("12.92") for v in values) / len(values)
    scaled = linear * Fraction("12.92") * 255
    return round(scaled)  # Python rounds a Fraction half to even


def mean(pixels):
    out = []
    for shift in (16, 8, 0):
        values = [(p >> shift) & 255 for p in pixels]
        if max(values) <= 10:
            out.append(exact_mean(values))
            continue
        total = sum(decode(v) for v in values)
        scaled = min(max(encode(total / len(pixels)), mpf(0)), mpf(1)) * 255
        fraction = scaled - floor(scaled)
        if abs(fraction - mpf("0.5")) < mpf("1e-12"):
            raise SystemExit("a channel lies on a half-way point: %s" % pixels)
        out.append(int(floor(scaled + mpf("0.5"))))
    return (out[0] << 16) | (out[1] << 8) | out[2]


def chequer(a, b, size, rows=None, cols=None):
    """The size x size area around a pixel of colour a on a chequer of a and
    b, keeping only the rows and columns given (the rest off the screen)."""
    radius = size // 2
    rows = range(-radius, radius + 1) if rows is None else rows
    cols = range(-radius, radius + 1) if cols is None else cols
    return [a if (dx + dy) % 2 == 0 else b for dy in rows for dx in cols]


def main():
    cases = []
    pairs = [("black_white", 0x000000, 0xFFFFFF), ("white_black", 0xFFFFFF, 0x000000),
             ("red_blue", 0xFF0000, 0x0000FF), ("teal_rose", 0x129ACD, 0xE04071),
             ("dark_greys", 0x030303, 0x0A0A0A),
             ("darker_lighter", 0x05010A, 0x0A0205)]
    for name, a, b in pairs:
        cases.append(("chequer3_" + name, chequer(a, b, 3)))
        cases.append(("chequer5_" + name, chequer(a, b, 5)))
        # The pointer on the top left pixel of the screen: only the pixels
        # right of and below it count.
        cases.append(("corner3_" + name, chequer(a, b, 3, range(0, 2), range(0, 2))))
        cases.append(("corner5_" + name, chequer(a, b, 5, range(0, 3), range(0, 3))))
        # One pixel from the bottom edge: three rows of five on the screen.
        cases.append(("edge5_" + name, chequer(a, b, 5, range(-2, 1), range(-2, 3))))
    for value in (0x000000, 0xFFFFFF, 0x808080, 0x010203, 0xFEFDFC):
        cases.append(("single_%06X" % value, [value]))
        cases.append(("uniform9_%06X" % value, [value] * 9))
    seed = 2026
    for index in range(40):
        count = (1, 4, 6, 9, 15, 25)[index % 6]
        pixels = []
        for _ in range(count):
            seed = (seed * 1103515245 + 12345) % 2**31
            pixels.append((seed >> 4) & 0xFFFFFF)
        cases.append(("random%02d" % index, pixels))
    for name, pixels in cases:
        print(name, "%06X" % mean(pixels), " ".join("%06X" % p for p in pixels))


main()
