// HSV of whole channels worked out in exact integer arithmetic: a second
// formulation, independent of the library's doubles, that RgbToHsv and the
// window's own record of the primary are held to.
#pragma once

#include <algorithm>

#include "huevora/colour.h"

namespace huevora::test {

// Nearest whole number to n / d for n >= 0, d > 0, halves to even.
inline int RoundDiv(int n, int d)
{
    int q = n / d;
    const int twice = 2 * (n % d);
    if (twice > d || (twice == d && (q & 1)))
        ++q;
    return q;
}

// H 0..360, S and V 0..100 of channels 0..255, each rounded half to even
// from its exact fraction (so a hue of 359.5 becomes 360).
inline THSVColor ExactHsv(int r, int g, int b)
{
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int d = max - min;
    int h = 0;
    if (d != 0) {
        int n = r == max   ? 60 * (g - b)
                : g == max ? 120 * d + 60 * (b - r)
                           : 240 * d + 60 * (r - g);
        if (n < 0)
            n += 360 * d;
        h = RoundDiv(n, d);
    }
    return {double(h), double(max == 0 ? 0 : RoundDiv(100 * d, max)),
            double(RoundDiv(100 * max, 255))};
}

}  // namespace huevora::test
