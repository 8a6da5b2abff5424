// Oklab and Oklch, the perceptual spaces the oklab() and oklch() notations
// write, and CSS Color 4's gamut mapping, which brings a colour that sRGB
// cannot show to the nearest one it can: the colour reader, the harmonies,
// the palette formats and the Adjust window all map through this one rule.
#pragma once

#include "huevora/lab.h"
#include "huevora/model.h"

namespace huevora {

// Oklab by Björn Ottosson's published matrices from linear sRGB. L is 0
// (black) to 1 (white); a and b lie within about +-0.4 for colours sRGB
// shows.
struct Oklab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// Oklab in polar form: C = hypot(a, b), h = atan2(b, a) in degrees, in
// [0, 360). A grey has C = 0 and h = 0.
struct Oklch {
    double L = 0;
    double C = 0;
    double h = 0;
};

// sRGB channels on the scale 0 to 1, gamma-encoded (the values of
// color(srgb r g b)). A colour outside sRGB has channels outside 0..1.
struct RgbUnit {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Oklab of a colour value: exactly the values the oklab() and oklch()
// notations print (CssColor in huevora/notation.h). A grey's a and b come
// out a few 1e-8 off zero, as the published matrices' rows sum to 1 only to
// their ten decimals.
Oklab OklabOf(TColor color);

// Oklab of any sRGB colour, inside sRGB or beyond it (channels below 0
// through the transfer curve with their sign kept, as CSS Color 4 does).
Oklab OklabOfSrgb(RgbUnit rgb);

// Oklch of a colour value from OklabOf; a grey (R = G = B) gives C = 0 and
// h = 0 exactly, not the few 1e-8 and the meaningless angle of its a and b.
Oklch OklchOf(TColor color);

// Polar and rectangular forms of each other. ToOklch gives h in [0, 360)
// (0 where a = b = 0); ToOklab takes any h in degrees.
Oklch ToOklch(Oklab lab);
Oklab ToOklab(Oklch lch);

// sRGB of an Oklab colour, by the inverse of OklabOf's matrices and the
// sRGB transfer curve (sign kept below 0, as CSS Color 4 keeps it);
// unclamped, so a colour outside sRGB has channels outside 0..1.
RgbUnit SrgbOf(Oklab lab);

// sRGB of a CIE Lab colour relative to D50, the inverse of LabOf in
// huevora/lab.h (CSS Color 4's lab() conversion); unclamped.
RgbUnit SrgbOfLab(CieLab lab);

// True when each channel lies within [0, 1], widened by 0.000075 at each
// end, the margin colorjs.io's inGamut allows for the rounding errors of a
// conversion: a colour converted out of sRGB and back is still in it.
bool InGamut(RgbUnit rgb);

// CSS Color 4's gamut mapping into sRGB, as browsers and colorjs.io's
// toGamut({method: "css"}) do it: a colour whose sRGB lies in [0, 1]
// exactly is kept; an L of 1 or more gives white and one of 0 or less black;
// otherwise the chroma is searched by halves (hue and lightness kept) for
// the most saturated colour whose clipped sRGB lies within the just
// noticeable difference 0.02 (Euclidean distance in Oklab) of it, to within
// 0.0001, and that clipped colour is the result, each channel in [0, 1].
// A NaN value is taken as 0 and an infinite chroma as the largest double, so
// every input ends in a colour after at most some 1100 halvings.
RgbUnit GamutMapCss(Oklch lch);

// The colour value nearest an sRGB colour: each channel clamped to [0, 1]
// (a NaN taken as 0), scaled by 255 and rounded, halves to even.
TColor ToColor8(RgbUnit rgb);

// ToColor8(GamutMapCss(x)): the colour a screen shows for any Oklch or
// Oklab colour.
TColor MapToScreen(Oklch lch);
TColor MapToScreen(Oklab lab);

// Oklab of sRGB channels that may lie outside 0..1 (SrgbOfLab's, say), the
// transfer curve's sign kept: what brings such a colour to GamutMapCss.
Oklab OklabOf(RgbUnit rgb);

}  // namespace huevora
