#include "huevora/colour.h"

#include <cmath>

namespace huevora {
namespace {

double Shade(double x) { return x > 70 ? x - 30 : x + 30; }

// Greys of 76 and 178 are nudged up by one in the shade and the darker
// companion, so those swatches never land on the two half-way greys.
TRGBColor Adjust76(TRGBColor c) {
    for (double* ch : {&c.R, &c.G, &c.B}) {
        const double r = Round(*ch);
        if (r == 76 || r == 178) *ch += 1;
    }
    return c;
}

}  // namespace

std::array<TRGBColor, 5> ComputeSwatches(THSVColor hsv) {
    const double H = hsv.H, S = hsv.S, V = hsv.V;
    THSVColor a, b;
    if (H < 30) {
        a = {H + 20, S, V};
        b = {H + 20, S, Shade(V)};
    } else if (H < 60) {
        a = {H + 150, Clamp100(S - 30), Clamp100(V - 20)};
        b = {H + 150, Clamp100(S - 70), Clamp100(V + 20)};
    } else if (H < 180) {
        a = {H - 40, S, V};
        b = {H - 40, S, Shade(V)};
    } else if (H < 220) {
        a = {H - 160, S, V};
        b = {H - 170, S, Shade(V)};
    } else if (H < 300) {
        a = {H, Clamp100(S - 60), V};
        b = {H, Clamp100(S - 60), Shade(V)};
    } else {
        const double hue = std::fmod(H + 20, 360.0);
        const double sat = S > 50 ? S - 40 : S + 40;
        a = {hue, sat, V};
        b = {hue, sat, Shade(V)};
    }
    return {
        Adjust76(HsvToRgb({H, S, Shade(V)})),
        HsvToRgb(a),
        Adjust76(HsvToRgb(b)),
        HsvToRgb({0, 0, 100 - V}),
        HsvToRgb({0, 0, V}),
    };
}

}  // namespace huevora
