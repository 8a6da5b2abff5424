#!/usr/bin/python3
"""Works out the expected texts of tests/colour/css_colour4_test.cpp's table
with 50-digit arithmetic (mpmath) and exact fractions, independently of the
program: python3 tests/colour/css_colour4_reference.py prints the rows."""
from fractions import Fraction as F
import mpmath

mpmath.mp.dps = 50
M = [[F(506752, 1228815), F(87881, 245763), F(12673, 70218)],
     [F(87098, 409605), F(175762, 245763), F(12673, 175545)],
     [F(7918, 409605), F(87881, 737289), F(1001167, 1053270)]]
BRADFORD = [[F('1.0479297925449969'), F('0.022946870601609652'), F('-0.05019226628920524')],
            [F('0.02962780877005599'), F('0.9904344267538799'), F('-0.017073799063418826')],
            [F('-0.009243040646204504'), F('0.015055191490298152'), F('0.7518742814281371')]]
P3 = [[F(446124, 178915), F(-333277, 357830), F(-72051, 178915)],
      [F(-14852, 17905), F(63121, 35810), F(423, 17905)],
      [F(11844, 330415), F(-50337, 660830), F(316169, 330415)]]
WHITE = [F('0.3457') / F('0.3585'), F(1), (1 - F('0.3457') - F('0.3585')) / F('0.3585')]
OKLAB_M1 = [['0.4122214708', '0.5363325363', '0.0514459929'],
            ['0.2119034982', '0.6806995451', '0.1073969566'],
            ['0.0883024619', '0.2817188376', '0.6299787005']]
OKLAB_M2 = [['0.2104542553', '0.7936177850', '-0.0040720468'],
            ['1.9779984951', '-2.4285922050', '0.4505937099'],
            ['0.0259040371', '0.7827717662', '-0.8086757660']]


def mpf(x):
    return mpmath.mpf(x.numerator) / x.denominator if isinstance(x, F) else mpmath.mpf(x)


def mul(m, v):
    return [sum(mpf(m[i][j]) * v[j] for j in range(3)) for i in range(3)]


def linear(v):
    c = F(v, 255)
    return mpf(c / F('12.92')) if c <= F('0.04045') else mpmath.power(mpf((c + F('0.055')) / F('1.055')), mpf(F('2.4')))


def cie_lab(rgb):
    """CIE Lab (D50, through Bradford) of an sRGB colour, in 50 digits."""
    xyz = mul(BRADFORD, mul(M, [linear(c) for c in rgb]))
    f = []
    for k in range(3):
        t = xyz[k] / mpf(WHITE[k])
        f.append(mpmath.cbrt(t) if t > mpf(F(216, 24389)) else (mpf(F(24389, 27)) * t + 16) / 116)
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def fixed(x, decimals):
    text = mpmath.nstr(x, 60, min_fixed=-1000, max_fixed=1000)
    q = mpmath.mpf(10) ** decimals
    scaled = x * q
    n = int(mpmath.floor(scaled))
    frac = scaled - n
    assert abs(frac - mpmath.mpf('0.5')) > mpmath.mpf('1e-20'), text
    if frac > 0.5:
        n += 1
    sign = '-' if n < 0 else ''
    n = abs(n)
    whole, part = divmod(n, 10 ** decimals)
    return f"{sign}{whole}.{part:0{decimals}d}"


def hue(y, x):
    h = mpmath.degrees(mpmath.atan2(y, x))
    if h < 0:
        h += 360
    t = fixed(h, 2)
    return '0.00' if t == '360.00' else t


def tenths(num, den):
    # num / den in tenths, halves to even, a trailing ".0" dropped
    q, r = divmod(10 * num, den)
    if 2 * r > den or (2 * r == den and q % 2):
        q += 1
    return str(q // 10) if q % 10 == 0 else f"{q // 10}.{q % 10}"


def rows(r, g, b):
    mx, mn = max(r, g, b), min(r, g, b)
    d = mx - mn
    if d == 0:
        h = '0'
    else:
        if r == mx:
            n = 60 * (g - b) + (360 * d if g < b else 0)
        elif g == mx:
            n = 60 * (b - r) + 120 * d
        else:
            n = 60 * (r - g) + 240 * d
        h = tenths(n, d)
        if h == '360':
            h = '0'
    hwb = f"hwb({h} {tenths(100 * mn, 255)}% {tenths(100 * (255 - mx), 255)}%)"
    grey = d == 0
    lin = [linear(c) for c in (r, g, b)]
    xyz65 = mul(M, lin)
    L, A, B = cie_lab((r, g, b))
    zero = lambda s: s[1:] if s.startswith('-') and set(s[1:]) <= set('0.') else s
    lab = f"lab({zero(fixed(L, 2))}% " + ("0 0)" if grey else f"{zero(fixed(A, 2))} {zero(fixed(B, 2))})")
    lch = f"lch({zero(fixed(L, 2))}% " + ("0 0)" if grey else f"{fixed(mpmath.hypot(A, B), 2)} {hue(B, A)})")
    lms = [mpmath.cbrt(v) for v in mul(OKLAB_M1, lin)]
    oL, oA, oB = mul(OKLAB_M2, lms)
    oklab = f"oklab({fixed(100 * oL, 2)}% " + ("0 0)" if grey else f"{zero(fixed(oA, 4))} {zero(fixed(oB, 4))})")
    p3 = []
    for c in mul(P3, xyz65):
        x = abs(c)
        e = 1.055 * mpmath.power(x, mpmath.mpf(1) / mpf(F('2.4'))) - mpmath.mpf('0.055') if x > mpf(F('0.0031308')) else mpf(F('12.92')) * x
        p3.append(zero(fixed(-e if c < 0 else e, 4)))
    return hwb, lab, lch, oklab, f"color(display-p3 {' '.join(p3)})"


COLOURS = [
    ("Red", 0xFF0000), ("Lime", 0x00FF00), ("Blue", 0x0000FF), ("Yellow", 0xFFFF00),
    ("Cyan", 0x00FFFF), ("Magenta", 0xFF00FF), ("Slate", 0x336699), ("Orange", 0xFF8000),
    ("Grey", 0x808080), ("White", 0xFFFFFF), ("Black", 0x000000), ("DarkestRed", 0x010000),
    ("DarkestBlue", 0x000001), ("NearWhite", 0xFFFFFE), ("HueTie", 0x100100),
]

if __name__ == '__main__':
    for name, rgb in COLOURS:
        r, g, b = rgb >> 16, (rgb >> 8) & 255, rgb & 255
        packed = b << 16 | g << 8 | r
        texts = ', '.join(f'"{t}"' for t in rows(r, g, b))
        print(f'    Colour4{{"{name}", 0x{packed:06X}, {texts}}},')
