#!/usr/bin/python3
"""Works out the hand-checked cases of tests/colour/nearest_passing_test.cpp
independently of the program: WCAG 2 luminance and ratios in 50-digit
arithmetic, Lab as css_colour4_reference.py works it out, CIEDE2000 by
python-colormath.

    /usr/bin/python3 tests/colour/nearest_passing_reference.py

For each case it searches the colours whose channels lie within 6 of the
colour's (the answer lies a fraction of one CIEDE2000 unit away, far
inside), or a box of its own, and prints the nearest that passes, its ratio, its difference and
how much farther the runner-up lies."""
import itertools
import os
import sys

import numpy as np
from colormath.color_diff_matrix import delta_e_cie2000

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from css_colour4_reference import cie_lab, mpf, mpmath  # noqa: E402


def lab(rgb):
    return [float(x) for x in cie_lab(rgb)]


def wcag_linear(v):
    c = mpf(v) / 255
    return c / mpf('12.92') if c <= mpf('0.03928') else ((c + mpf('0.055')) / mpf('1.055')) ** mpf('2.4')


def luminance(rgb):
    return (mpf('0.2126') * wcag_linear(rgb[0]) + mpf('0.7152') * wcag_linear(rgb[1]) +
            mpf('0.0722') * wcag_linear(rgb[2]))


def ratio(x, y):
    lx, ly = luminance(x), luminance(y)
    return (max(lx, ly) + mpf('0.05')) / (min(lx, ly) + mpf('0.05'))


def channels(code):
    return [int(code[k:k + 2], 16) for k in (0, 2, 4)]


CASES = [('777777', 'FFFFFF', '4.5'), ('747474', '000000', '4.5'), ('959595', 'FFFFFF', '3'),
         ('4070E8', 'FFFFFF', '4.5'), ('D8D820', '000000', '14'),
         # Red on white must lose some 16 steps of red: a box of its own.
         ('FF0000', 'FFFFFF', '4.5', [(200, 255), (0, 10), (0, 20)])]


def main():
    for colour, against, target, *box in CASES:
        c, a = channels(colour), channels(against)
        want = mpf(target)
        box = box[0] if box else [(v - 6, v + 6) for v in c]
        near = [list(x) for x in itertools.product(*(range(lo, hi + 1) for lo, hi in box))]
        near = [x for x in near if all(0 <= v <= 255 for v in x) and ratio(x, a) >= want]
        for x in near:
            assert abs(ratio(x, a) - want) > mpf('1e-12'), x
        d = delta_e_cie2000(np.array(lab(c)), np.array([lab(x) for x in near]))
        order = np.argsort(d, kind='stable')
        best = near[order[0]]
        print('%s on %s at %s: %02X%02X%02X ratio %s difference %.6f, next %.6f farther' %
              (colour, against, target, *best, mpmath.nstr(ratio(best, a), 8), d[order[0]],
               d[order[1]] - d[order[0]]))


main()
