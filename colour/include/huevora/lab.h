// CIE Lab of a colour, as CSS Color 4's lab() reads it: relative to the D50
// white, from sRGB through linear light, XYZ (D65) and Bradford adaptation.
// The lab() and lch() notations print it and the colour names measure
// distances on it.
#pragma once

#include "huevora/model.h"

namespace huevora {

struct CieLab {
    double L = 0;  // 0 (black) to 100 (white)
    double a = 0;
    double b = 0;
};

// Lab of a colour value, in double with CSS Color 4's matrices. A grey
// (R = G = B) gives a and b of a few 1e-16 at most, not exactly 0.
CieLab LabOf(TColor color);

}  // namespace huevora
