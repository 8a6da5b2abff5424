#!/usr/bin/python3
"""Writes tests/colour/data/colour_names.txt, the names a sample of colours
must get, worked out independently of the program: the keywords and their
colours from matplotlib's CSS4_COLORS, Lab in 50-digit arithmetic
(css_colour4_reference.py), CIEDE2000 by python-colormath.

    python3 tests/colour/names_reference.py > tests/colour/data/colour_names.txt

Each line: RRGGBB, a blank, the name as ColourName gives it. A colour whose
two nearest distinct keywords lie within 1e-9 of each other is left out: no
double computation could tell them apart reliably (none of the sample is)."""
import os
import sys

import numpy as np
from colormath.color_diff_matrix import delta_e_cie2000
from matplotlib.colors import CSS4_COLORS

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from css_colour4_reference import cie_lab  # noqa: E402


def lab(rgb):
    return [float(x) for x in cie_lab(rgb)]


def channels(code):
    return [int(code[k:k + 2], 16) for k in (1, 3, 5)]


def main():
    names = sorted(n for n in CSS4_COLORS if n != 'transparent')
    codes = [CSS4_COLORS[n].upper() for n in names]
    labs = np.array([lab(channels(c)) for c in codes])
    # A fixed linear congruential draw through the cube, every named colour
    # and each one a step away on one channel.
    sample = []
    seed = 12345
    for _ in range(3000):
        seed = (seed * 1103515245 + 12345) % 2**31
        sample.append([(seed >> 7) & 255, (seed >> 15) & 255, (seed >> 23) & 255])
    for c in codes:
        rgb = channels(c)
        sample.append(rgb)
        sample.append([min(rgb[0] + 1, 255) if rgb[0] < 255 else 254, rgb[1], rgb[2]])
    for rgb in sample:
        d = delta_e_cie2000(np.array(lab(rgb)), labs)
        best = int(np.argmin(d))  # the first of equal minima: alphabetical
        others = [d[k] for k in range(len(d)) if codes[k] != codes[best]]
        if min(others) - d[best] < 1e-9:
            continue
        code = '#%02X%02X%02X' % tuple(rgb)
        text = names[best] if code == codes[best] else 'near ' + names[best]
        print(code[1:], text)


if __name__ == '__main__':
    main()
