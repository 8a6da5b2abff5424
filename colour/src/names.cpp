#include "huevora/names.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>

namespace huevora {
namespace {

// 0xRRGGBB as written in a style sheet, to the packed 0x00BBGGRR.
constexpr TColor Hex(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

constexpr std::array<NamedColour, 148> kNamedColours{{
    {"aliceblue", Hex(0xF0F8FF)},
    {"antiquewhite", Hex(0xFAEBD7)},
    {"aqua", Hex(0x00FFFF)},
    {"aquamarine", Hex(0x7FFFD4)},
    {"azure", Hex(0xF0FFFF)},
    {"beige", Hex(0xF5F5DC)},
    {"bisque", Hex(0xFFE4C4)},
    {"black", Hex(0x000000)},
    {"blanchedalmond", Hex(0xFFEBCD)},
    {"blue", Hex(0x0000FF)},
    {"blueviolet", Hex(0x8A2BE2)},
    {"brown", Hex(0xA52A2A)},
    {"burlywood", Hex(0xDEB887)},
    {"cadetblue", Hex(0x5F9EA0)},
    {"chartreuse", Hex(0x7FFF00)},
    {"chocolate", Hex(0xD2691E)},
    {"coral", Hex(0xFF7F50)},
    {"cornflowerblue", Hex(0x6495ED)},
    {"cornsilk", Hex(0xFFF8DC)},
    {"crimson", Hex(0xDC143C)},
    {"cyan", Hex(0x00FFFF)},
    {"darkblue", Hex(0x00008B)},
    {"darkcyan", Hex(0x008B8B)},
    {"darkgoldenrod", Hex(0xB8860B)},
    {"darkgray", Hex(0xA9A9A9)},
    {"darkgreen", Hex(0x006400)},
    {"darkgrey", Hex(0xA9A9A9)},
    {"darkkhaki", Hex(0xBDB76B)},
    {"darkmagenta", Hex(0x8B008B)},
    {"darkolivegreen", Hex(0x556B2F)},
    {"darkorange", Hex(0xFF8C00)},
    {"darkorchid", Hex(0x9932CC)},
    {"darkred", Hex(0x8B0000)},
    {"darksalmon", Hex(0xE9967A)},
    {"darkseagreen", Hex(0x8FBC8F)},
    {"darkslateblue", Hex(0x483D8B)},
    {"darkslategray", Hex(0x2F4F4F)},
    {"darkslategrey", Hex(0x2F4F4F)},
    {"darkturquoise", Hex(0x00CED1)},
    {"darkviolet", Hex(0x9400D3)},
    {"deeppink", Hex(0xFF1493)},
    {"deepskyblue", Hex(0x00BFFF)},
    {"dimgray", Hex(0x696969)},
    {"dimgrey", Hex(0x696969)},
    {"dodgerblue", Hex(0x1E90FF)},
    {"firebrick", Hex(0xB22222)},
    {"floralwhite", Hex(0xFFFAF0)},
    {"forestgreen", Hex(0x228B22)},
    {"fuchsia", Hex(0xFF00FF)},
    {"gainsboro", Hex(0xDCDCDC)},
    {"ghostwhite", Hex(0xF8F8FF)},
    {"gold", Hex(0xFFD700)},
    {"goldenrod", Hex(0xDAA520)},
    {"gray", Hex(0x808080)},
    {"green", Hex(0x008000)},
    {"greenyellow", Hex(0xADFF2F)},
    {"grey", Hex(0x808080)},
    {"honeydew", Hex(0xF0FFF0)},
    {"hotpink", Hex(0xFF69B4)},
    {"indianred", Hex(0xCD5C5C)},
    {"indigo", Hex(0x4B0082)},
    {"ivory", Hex(0xFFFFF0)},
    {"khaki", Hex(0xF0E68C)},
    {"lavender", Hex(0xE6E6FA)},
    {"lavenderblush", Hex(0xFFF0F5)},
    {"lawngreen", Hex(0x7CFC00)},
    {"lemonchiffon", Hex(0xFFFACD)},
    {"lightblue", Hex(0xADD8E6)},
    {"lightcoral", Hex(0xF08080)},
    {"lightcyan", Hex(0xE0FFFF)},
    {"lightgoldenrodyellow", Hex(0xFAFAD2)},
    {"lightgray", Hex(0xD3D3D3)},
    {"lightgreen", Hex(0x90EE90)},
    {"lightgrey", Hex(0xD3D3D3)},
    {"lightpink", Hex(0xFFB6C1)},
    {"lightsalmon", Hex(0xFFA07A)},
    {"lightseagreen", Hex(0x20B2AA)},
    {"lightskyblue", Hex(0x87CEFA)},
    {"lightslategray", Hex(0x778899)},
    {"lightslategrey", Hex(0x778899)},
    {"lightsteelblue", Hex(0xB0C4DE)},
    {"lightyellow", Hex(0xFFFFE0)},
    {"lime", Hex(0x00FF00)},
    {"limegreen", Hex(0x32CD32)},
    {"linen", Hex(0xFAF0E6)},
    {"magenta", Hex(0xFF00FF)},
    {"maroon", Hex(0x800000)},
    {"mediumaquamarine", Hex(0x66CDAA)},
    {"mediumblue", Hex(0x0000CD)},
    {"mediumorchid", Hex(0xBA55D3)},
    {"mediumpurple", Hex(0x9370DB)},
    {"mediumseagreen", Hex(0x3CB371)},
    {"mediumslateblue", Hex(0x7B68EE)},
    {"mediumspringgreen", Hex(0x00FA9A)},
    {"mediumturquoise", Hex(0x48D1CC)},
    {"mediumvioletred", Hex(0xC71585)},
    {"midnightblue", Hex(0x191970)},
    {"mintcream", Hex(0xF5FFFA)},
    {"mistyrose", Hex(0xFFE4E1)},
    {"moccasin", Hex(0xFFE4B5)},
    {"navajowhite", Hex(0xFFDEAD)},
    {"navy", Hex(0x000080)},
    {"oldlace", Hex(0xFDF5E6)},
    {"olive", Hex(0x808000)},
    {"olivedrab", Hex(0x6B8E23)},
    {"orange", Hex(0xFFA500)},
    {"orangered", Hex(0xFF4500)},
    {"orchid", Hex(0xDA70D6)},
    {"palegoldenrod", Hex(0xEEE8AA)},
    {"palegreen", Hex(0x98FB98)},
    {"paleturquoise", Hex(0xAFEEEE)},
    {"palevioletred", Hex(0xDB7093)},
    {"papayawhip", Hex(0xFFEFD5)},
    {"peachpuff", Hex(0xFFDAB9)},
    {"peru", Hex(0xCD853F)},
    {"pink", Hex(0xFFC0CB)},
    {"plum", Hex(0xDDA0DD)},
    {"powderblue", Hex(0xB0E0E6)},
    {"purple", Hex(0x800080)},
    {"rebeccapurple", Hex(0x663399)},
    {"red", Hex(0xFF0000)},
    {"rosybrown", Hex(0xBC8F8F)},
    {"royalblue", Hex(0x4169E1)},
    {"saddlebrown", Hex(0x8B4513)},
    {"salmon", Hex(0xFA8072)},
    {"sandybrown", Hex(0xF4A460)},
    {"seagreen", Hex(0x2E8B57)},
    {"seashell", Hex(0xFFF5EE)},
    {"sienna", Hex(0xA0522D)},
    {"silver", Hex(0xC0C0C0)},
    {"skyblue", Hex(0x87CEEB)},
    {"slateblue", Hex(0x6A5ACD)},
    {"slategray", Hex(0x708090)},
    {"slategrey", Hex(0x708090)},
    {"snow", Hex(0xFFFAFA)},
    {"springgreen", Hex(0x00FF7F)},
    {"steelblue", Hex(0x4682B4)},
    {"tan", Hex(0xD2B48C)},
    {"teal", Hex(0x008080)},
    {"thistle", Hex(0xD8BFD8)},
    {"tomato", Hex(0xFF6347)},
    {"turquoise", Hex(0x40E0D0)},
    {"violet", Hex(0xEE82EE)},
    {"wheat", Hex(0xF5DEB3)},
    {"white", Hex(0xFFFFFF)},
    {"whitesmoke", Hex(0xF5F5F5)},
    {"yellow", Hex(0xFFFF00)},
    {"yellowgreen", Hex(0x9ACD32)},
}};

constexpr double kDegree = std::numbers::pi / 180;

// The hue angle of (a', b') in degrees, [0, 360); 0 where both are 0.
double HueDegrees(double b, double a)
{
    if (a == 0 && b == 0)
        return 0;
    const double h = std::atan2(b, a) / kDegree;
    return h < 0 ? h + 360 : h;
}

constexpr double kPow25To7 = 6103515625.0;  // 25^7

// sqrt(C^7 / (C^7 + 25^7)), which rises with C from 0 to 1.
double ChromaRamp(double c)
{
    const double c2 = c * c;
    const double c7 = c2 * c2 * c2 * c;
    return std::sqrt(c7 / (c7 + kPow25To7));
}

// Cosines and sines of 6 and 63 degrees, and the cosine of 30 degrees.
constexpr double kCos6 = 0.99452189536827333692;
constexpr double kSin6 = 0.10452846326765347140;
constexpr double kCos63 = 0.45399049973954679156;
constexpr double kSin63 = 0.89100652418836786236;
constexpr double kCos30 = 0.86602540378443864676;

// CIEDE2000's T at the mean hue `h` in degrees: 1 - 0.17 cos(h - 30) +
// 0.24 cos 2h + 0.32 cos(3h + 6) - 0.20 cos(4h - 63), each multiple of h
// from cos h and sin h.
double HueWeight(double h)
{
    const double angle = h * kDegree;
    const double c = std::cos(angle), s = std::sin(angle);
    const double c2 = 2 * c * c - 1, s2 = 2 * s * c;
    const double c3 = c * (4 * c * c - 3), s3 = s * (3 - 4 * s * s);
    const double c4 = 2 * c2 * c2 - 1, s4 = 2 * s2 * c2;
    return 1 - 0.17 * (c * kCos30 + s * 0.5) + 0.24 * c2 + 0.32 * (c3 * kCos6 - s3 * kSin6) -
           0.20 * (c4 * kCos63 + s4 * kSin63);
}

// The length of (a, b). Lab's a and b stay within a few hundred, far from
// where a*a + b*b could overflow or underflow, and the root of the sum is as
// near the length as hypot's within a unit in the last place, at a fraction
// of its cost; every distance takes its chromas from here.
double ChromaOf(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// Ciede2000 with the chroma of each colour, ChromaOf(a, b), given: the names'
// are worked out once.
double Ciede2000OfChromas(const CieLab& first, double c1, const CieLab& second, double c2)
{
    // Sharma, Wu and Dalal (2005), equations (2) to (22). Powers by
    // multiplication and T's four cosines from one sine and cosine by the
    // multiple-angle identities: a pair's distance is a few units in the
    // last place from the textbook's, and the bounds' margin is far wider.
    const double g = 0.5 * (1 - ChromaRamp((c1 + c2) / 2));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1p = ChromaOf(a1, first.b);
    const double c2p = ChromaOf(a2, second.b);
    const double h1 = HueDegrees(first.b, a1);
    const double h2 = HueDegrees(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * kDegree);

    const double lMean = (first.L + second.L) / 2;
    const double cMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean /= 2;
        else
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
    const double t = HueWeight(hMean);
    const double fromBlue = (hMean - 275) / 25;
    const double dTheta = 30 * std::exp(-fromBlue * fromBlue);
    const double rc = 2 * ChromaRamp(cMean);
    const double lOffset2 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * lOffset2 / std::sqrt(20 + lOffset2);
    const double sc = 1 + 0.045 * cMean;
    const double sh = 1 + 0.015 * cMean * t;
    const double rt = -std::sin(2 * dTheta * kDegree) * rc;

    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// An arc of hue angles in degrees: its centre, in [0, 360), and half its
// width; by default every hue.
struct HueArc {
    double centre = 0;
    double halfWidth = 180;
};

// The angle of `to` seen from `from`, both in [0, 360), in (-180, 180].
double AngleBetween(double from, double to)
{
    const double d = to - from;
    return d > 180 ? d - 360 : (d <= -180 ? d + 360 : d);
}

// The hues of the points of a box of (a, b), or every hue if it holds grey.
// Away from the origin a box spans less than 180 degrees, its ends at corners.
HueArc ArcOf(double aLow, double aHigh, double bLow, double bHigh)
{
    if (aLow <= 0 && aHigh >= 0 && bLow <= 0 && bHigh >= 0)
        return {};
    const double middle = HueDegrees((bLow + bHigh) / 2, (aLow + aHigh) / 2);
    double low = 0, high = 0;
    for (const double a : {aLow, aHigh}) {
        for (const double b : {bLow, bHigh}) {
            const double d = AngleBetween(middle, HueDegrees(b, a));
            low = std::min(low, d);
            high = std::max(high, d);
        }
    }
    double centre = middle + (low + high) / 2;
    centre = centre < 0 ? centre + 360 : (centre >= 360 ? centre - 360 : centre);
    // A little wider than the rounding of atan2 could make it.
    return {centre, (high - low) / 2 + 1e-6};
}

// The least angular distance from the points of `arc` to `hue`.
double DistanceFromArc(const HueArc& arc, double hue)
{
    return std::max(0.0, std::fabs(AngleBetween(arc.centre, hue)) - arc.halfWidth);
}

// The hues (a', b) takes for every G from 0 to 1/2 (a' = (1 + G) a) when
// (a, b) is anywhere in the box.
HueArc StretchedArcOf(double aLow, double aHigh, double bLow, double bHigh)
{
    return ArcOf(std::min(aLow, 1.5 * aLow), std::max(aHigh, 1.5 * aHigh), bLow, bHigh);
}

// CIEDE2000's rotation term is largest about hue 275 degrees.
constexpr double kBlueHue = 275;

// The named colours that can be a nearest name: of several names sharing a
// colour only the first, since the others are always exactly as far and come
// later.
struct Candidate {
    CieLab lab;
    double chroma = 0;
    HueArc hue;
    double fromBlue = 0;     // DistanceFromArc(hue, kBlueHue)
    std::uint8_t index = 0;  // into kNamedColours
};

struct Candidates {
    std::array<Candidate, kNamedColours.size()> all{};
    std::size_t count = 0;
};

const Candidates& DistinctColours()
{
    static const Candidates candidates = [] {
        Candidates c;
        for (std::size_t k = 0; k < kNamedColours.size(); ++k) {
            bool repeated = false;
            for (std::size_t j = 0; j < k && !repeated; ++j)
                repeated = kNamedColours[j].color == kNamedColours[k].color;
            if (repeated)
                continue;
            Candidate& named = c.all[c.count++];
            named.lab = LabOf(kNamedColours[k].color);
            named.chroma = ChromaOf(named.lab.a, named.lab.b);
            named.hue = StretchedArcOf(named.lab.a, named.lab.a, named.lab.b, named.lab.b);
            named.fromBlue = DistanceFromArc(named.hue, kBlueHue);
            named.index = static_cast<std::uint8_t>(k);
        }
        return c;
    }();
    return candidates;
}

// The bounds are worked out in double and compared in float: a relative
// margin far above either rounding keeps them below the true distances.
constexpr double kMargin = 1e-6;

// The functions of chroma and hue the bounds need, as tables over a grid:
// each is monotonic, so its value at the grid point on the right side of x
// bounds its value at x.
struct Tables {
    static constexpr double kChromaStep = 0.25;
    static constexpr std::size_t kChromaSteps = 1024;
    static constexpr double kLightnessStep = 0.25;
    static constexpr std::size_t kLightnessSteps = 400;
    std::array<double, kChromaSteps + 1> ramp{};  // ChromaRamp at k * kChromaStep
    std::array<double, 181> sin2Theta{};          // sin(2 dTheta) at k degrees from 275
    double tLow = 0, tHigh = 0;                   // the range of T over every hue
    // 1 / S_L at most over the mean lightnesses from k to k + 1 steps, with
    // the margin: S_L falls to its least at 50, a grid point, and rises after,
    // so over each step it is greatest at one end.
    std::array<double, kLightnessSteps> lightnessFactor{};
};

// The lightness weight S_L of CIEDE2000 at mean lightness `mean`.
double LightnessWeight(double mean)
{
    const double d2 = (mean - 50) * (mean - 50);
    return 1 + 0.015 * d2 / std::sqrt(20 + d2);
}

const Tables& BoundTables()
{
    static const Tables tables = [] {
        Tables t;
        for (std::size_t k = 0; k < t.ramp.size(); ++k)
            t.ramp[k] = ChromaRamp(double(k) * Tables::kChromaStep);
        for (std::size_t k = 0; k < t.sin2Theta.size(); ++k) {
            const double x = double(k) / 25;
            t.sin2Theta[k] = std::sin(2 * 30 * std::exp(-x * x) * kDegree);
        }
        // T on a grid of 0.1 degree; its slope is at most (0.17 + 2 0.24 +
        // 3 0.32 + 4 0.20) pi / 180 < 0.043 a degree, so between grid points
        // it strays less than 0.0022 from them.
        t.tLow = 2;
        t.tHigh = 0;
        for (int k = 0; k < 3600; ++k) {
            const double h = k / 10.0;
            const double value =
                1 - 0.17 * std::cos((h - 30) * kDegree) + 0.24 * std::cos(2 * h * kDegree) +
                0.32 * std::cos((3 * h + 6) * kDegree) - 0.20 * std::cos((4 * h - 63) * kDegree);
            t.tLow = std::min(t.tLow, value);
            t.tHigh = std::max(t.tHigh, value);
        }
        t.tLow -= 0.003;
        t.tHigh += 0.003;
        for (std::size_t k = 0; k < t.lightnessFactor.size(); ++k) {
            const double low = LightnessWeight(double(k) * Tables::kLightnessStep);
            const double high = LightnessWeight(double(k + 1) * Tables::kLightnessStep);
            t.lightnessFactor[k] = (1 - kMargin) / std::max(low, high);
        }
        return t;
    }();
    return tables;
}

// ChromaRamp(c) rounded down or up to the grid, with the margin.
double RampAtLeast(const Tables& t, double c)
{
    const double k = std::floor(c / Tables::kChromaStep);
    return k >= double(Tables::kChromaSteps) ? t.ramp.back() * (1 - kMargin)
                                             : t.ramp[std::size_t(k)] * (1 - kMargin);
}
double RampAtMost(const Tables& t, double c)
{
    const double k = std::ceil(c / Tables::kChromaStep);
    return k > double(Tables::kChromaSteps) ? 1.0 : t.ramp[std::size_t(k)] * (1 + kMargin);
}

// An upper bound of |sin(2 dTheta)| for a mean hue at least `fromBlue`
// degrees from 275 (dTheta is at most 30 degrees).
double Sin2ThetaAtMost(const Tables& t, double fromBlue)
{
    if (fromBlue < 1)
        return std::numbers::sqrt3 / 2;
    const double k = std::min(std::floor(fromBlue), 180.0);
    return t.sin2Theta[std::size_t(k)] * (1 + kMargin);
}

// A box of Lab values (a cell of codes or one colour) and what the bounds
// need of it.
struct LabBox {
    double lLow = 0, lHigh = 0, aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
    double chromaLow = 0, chromaHigh = 0;  // nearest to and farthest from grey
    HueArc hue;                            // StretchedArcOf the box
    double fromBlue = 0;                   // DistanceFromArc(hue, kBlueHue)
};

double DistanceTo(double x, double low, double high)
{
    return x < low ? low - x : (x > high ? x - high : 0.0);
}

LabBox BoxOf(double lLow, double lHigh, double aLow, double aHigh, double bLow, double bHigh)
{
    LabBox box;
    box.lLow = lLow;
    box.lHigh = lHigh;
    box.aLow = aLow;
    box.aHigh = aHigh;
    box.bLow = bLow;
    box.bHigh = bHigh;
    const double aNear = DistanceTo(0, aLow, aHigh), bNear = DistanceTo(0, bLow, bHigh);
    const double aFar = std::max(-aLow, aHigh), bFar = std::max(-bLow, bHigh);
    box.chromaLow = std::sqrt(aNear * aNear + bNear * bNear) * (1 - kMargin);
    box.chromaHigh = std::sqrt(aFar * aFar + bFar * bFar) * (1 + kMargin);
    box.hue = StretchedArcOf(aLow, aHigh, bLow, bHigh);
    box.fromBlue = DistanceFromArc(box.hue, kBlueHue);
    return box;
}

// Every colour of a cell of codes. Over the sRGB cube L rises with each
// channel, a rises with red and blue and falls with green, b rises with red
// and green and falls with blue (the tests check this over every colour), so
// each range is reached at a corner.
LabBox CellBox(int red0, int green0, int blue0, int red1, int green1, int blue1)
{
    const auto lab = [](int r, int g, int b) { return LabOf(ColorOfChannels(r, g, b)); };
    // A few units in the last place of LabOf's rounding, generously.
    constexpr double kSlack = 1e-9;
    return BoxOf(lab(red0, green0, blue0).L - kSlack, lab(red1, green1, blue1).L + kSlack,
                 lab(red0, green1, blue0).a - kSlack, lab(red1, green0, blue1).a + kSlack,
                 lab(red0, green0, blue1).b - kSlack, lab(red1, green1, blue0).b + kSlack);
}

// A lower bound of Ciede2000 from any colour of `box` to `named`. With
// l, c, h the weighted lightness, chroma and hue differences, the distance
// squared is l^2 + c^2 + h^2 + R_T c h, and |R_T c h| <= |R_T| (c^2 + h^2) / 2,
// so it is at least l^2 + (1 - |R_T| / 2) (c^2 + h^2). S_H never exceeds S_C
// (T < 3), so c^2 + h^2 >= (dC'^2 + dH'^2) / S_C^2 = |dz'|^2 / S_C^2, where
// dz' is the difference of (a', b), a' stretched by the same 1 + G for both.
double Bound(const Tables& t, const LabBox& box, const Candidate& named)
{
    const double dL = DistanceTo(named.lab.L, box.lLow, box.lHigh);
    const double meanLow = (box.lLow + named.lab.L) / 2, meanHigh = (box.lHigh + named.lab.L) / 2;
    const double l =
        dL /
        LightnessWeight(std::fabs(meanLow - 50) > std::fabs(meanHigh - 50) ? meanLow : meanHigh);

    // G = (1 - ChromaRamp(mean chroma)) / 2 falls as the mean chroma rises.
    const double gLow = (1 - RampAtMost(t, (box.chromaHigh + named.chroma) / 2)) / 2;
    const double gHigh = (1 - RampAtLeast(t, (box.chromaLow + named.chroma) / 2)) / 2;
    const double da = (1 + gLow) * DistanceTo(named.lab.a, box.aLow, box.aHigh);
    const double db = DistanceTo(named.lab.b, box.bLow, box.bHigh);
    const double dz2 = da * da + db * db;

    // C' = |(a', b)| is at most (1 + G) C.
    const double meanChromaP = (1 + gHigh) * (box.chromaHigh + named.chroma) / 2;
    const double sc = 1 + 0.045 * meanChromaP;
    // R_T = -sin(2 dTheta) R_C, dTheta = 30 exp(-((h' - 275) / 25)^2), h' the
    // middle of the shorter arc between the two hues: it lies within half
    // their difference of each, so that much nearer 275 than the farther one
    // at most.
    const double spread =
        std::min(180.0, std::fabs(AngleBetween(box.hue.centre, named.hue.centre)) +
                            box.hue.halfWidth + named.hue.halfWidth);
    const double rt = 2 * RampAtMost(t, meanChromaP) *
                      Sin2ThetaAtMost(t, std::max(box.fromBlue, named.fromBlue) - spread / 2);
    const double squared = l * l + (1 - rt / 2) * dz2 / (sc * sc);
    return std::sqrt(squared) * (1 - kMargin);
}

// A lower bound of Ciede2000 from the colour `lab` (of chroma `chroma`,
// its hues within `hue` and `fromBlue` degrees from 275 at least) to `named`,
// tighter than Bound for a single colour: G, C' and so c = dC' / S_C are
// worked out, and of h only its range for S_H between its least and
// greatest over every hue. With |R_T| <= r, the distance squared is at
// least l^2 + c^2 + h^2 - r |c| |h|, least over that range where |h| is
// nearest r |c| / 2. The bound comes squared: the search compares it with
// the square of the best distance so far, which saves a root a name, and
// passes that square as `enough`: a bound above it need not be tight.
double PointBoundSquared(const Tables& t, const CieLab& lab, double chroma, const HueArc& hue,
                         double fromBlue, const Candidate& named, double enough)
{
    const double mean = (lab.L + named.lab.L) / 2;
    const double step = std::floor(mean / Tables::kLightnessStep);
    const double l = (named.lab.L - lab.L) * (step >= 0 && step < double(Tables::kLightnessSteps)
                                                  ? t.lightnessFactor[std::size_t(step)]
                                                  : (1 - kMargin) / LightnessWeight(mean));
    // r below is under 2, so the rest of the sum is never negative: a bound
    // past `enough` by l alone is returned at once.
    if (const double lightness = l * l * (1 - 2 * kMargin); lightness > enough)
        return lightness;
    const double g = (1 - ChromaRamp((chroma + named.chroma) / 2)) / 2;
    const double a1 = (1 + g) * lab.a, a2 = (1 + g) * named.lab.a;
    const double c1 = std::sqrt(a1 * a1 + lab.b * lab.b);
    const double c2 = std::sqrt(a2 * a2 + named.lab.b * named.lab.b);
    const double meanChroma = (c1 + c2) / 2;
    // S_C and S_H at T's least and greatest, divided by with one division.
    const double sc = 1 + 0.045 * meanChroma;
    const double shHigh = 1 + 0.015 * meanChroma * t.tHigh;
    const double shLow = t.tLow > 0 ? 1 + 0.015 * meanChroma * t.tLow : shHigh;
    const double inverse = 1 / (sc * shLow * shHigh);
    const double c = (c2 - c1) * (shLow * shHigh * inverse);
    // dH'^2 = 2 (C1' C2' - z1' . z2'), without cancelling when the hues are
    // close: C1'^2 C2'^2 - (z1' . z2')^2 = (z1' x z2')^2.
    const double dot = a1 * a2 + lab.b * named.lab.b;
    const double cross = a1 * named.lab.b - lab.b * a2;
    const double product = c1 * c2;
    const double dH2 = dot > 0 ? 2 * cross * cross / (product + dot) : 2 * (product - dot);
    const double dH = std::sqrt(std::max(0.0, dH2));
    const double hLow = dH * (sc * shLow * inverse);
    const double hHigh = t.tLow > 0 ? dH * (sc * shHigh * inverse) : hLow;
    const double spread = std::min(180.0, std::fabs(AngleBetween(hue.centre, named.hue.centre)) +
                                              hue.halfWidth + named.hue.halfWidth);
    const double r = 2 * RampAtMost(t, meanChroma) *
                     Sin2ThetaAtMost(t, std::max(fromBlue, named.fromBlue) - spread / 2);
    const double h = std::clamp(r * std::fabs(c) / 2, hLow, hHigh);
    const double squared = l * l + c * c + h * h - r * std::fabs(c) * h;
    // (1 - kMargin)^2 > 1 - 2 kMargin.
    return std::max(0.0, squared) * (1 - 2 * kMargin);
}

// CIEDE2000 costs a dozen transcendental functions a pair, and a colour has
// 139 distinct named colours to try. The cube is cut into cells of 8 x 8 x 8
// codes; for each cell a lower bound of every name's distance over the whole
// cell is worked out once, on first use, and the names are tried nearest
// bound first, each name past the first only if its bound for the colour
// itself allows. Once the best distance found is below the next name's
// bound, no name left can be nearer or tie, so the answer is the one the
// walk over every name gives. A block of 2 x 2 x 2 cells ranks every name
// once for its cells, which rank only the block's nearest.
constexpr int kCellBits = 3;
constexpr int kBlockBits = 4;
// A cell (a block) keeps the names of the lowest bounds; the bound of the
// first one left out says when the list is enough.
constexpr std::size_t kCellNames = 16;
constexpr std::size_t kBlockNames = 32;

// Bounds kept in 1/128 units, rounded down, in 16 bits: a cell's list then
// fits in a cache line and a half, and the lists of the whole cube in 3 MB.
constexpr double kBoundUnit = 128;

std::uint16_t StoredBound(double bound)
{
    return static_cast<std::uint16_t>(std::clamp(std::floor(bound * kBoundUnit), 0.0, 65535.0));
}

double BoundOf(std::uint16_t stored)
{
    return stored / kBoundUnit;
}

constexpr double kHueUnit = 128;

template <std::size_t Names>
struct NameList {
    std::uint8_t count = 0;
    std::array<std::uint8_t, Names> name{};    // into DistinctColours()
    std::array<std::uint16_t, Names> bound{};  // StoredBound, ascending
    std::uint16_t rest = 0;                    // no name left out is nearer
    // The hues of the box, for its colours' bounds, in 1/128 degrees: the
    // centre rounded, the width rounded up, the distance from 275 down.
    std::uint16_t hueCentre = 0, hueHalfWidth = 0, fromBlue = 0;
};
using CellList = NameList<kCellNames>;
using BlockList = NameList<kBlockNames>;

// The lists live in place, each with a state; the thread that claims an
// empty one fills it, and any other thread needing it meanwhile works out
// its own copy.
enum : std::uint8_t { kEmpty, kFilling, kReady };

template <typename List, int Bits>
struct Grid {
    static constexpr int kSide = 1 << Bits;
    static constexpr std::size_t kPerSide = 256 >> Bits;
    static constexpr std::size_t kSlots = kPerSide * kPerSide * kPerSide;
    using ListType = List;
    // A cell's slot fills one cache line; all zero is empty.
    struct alignas(64) Slot {
        std::uint8_t state;  // through std::atomic_ref
        List list;
    };

    static std::size_t IndexOf(TColor color)
    {
        return (std::size_t(RedOf(color) >> Bits) * kPerSide +
                std::size_t(GreenOf(color) >> Bits)) *
                   kPerSide +
               std::size_t(BlueOf(color) >> Bits);
    }

    // The slots, on first use, for as long as the program runs. calloc
    // hands out fresh zero pages that stay untouched until a cell is filled,
    // and the program's image stays small, so that it still starts in a
    // small address space. None if there is no memory for them: every list
    // is then worked out anew.
    static Slot* Slots()
    {
        static Slot* const slots = []() -> Slot* {
            std::size_t space = kSlots * sizeof(Slot) + alignof(Slot);
            void* memory = std::calloc(space, 1);
            if (memory == nullptr)
                return nullptr;
            return static_cast<Slot*>(
                std::align(alignof(Slot), kSlots * sizeof(Slot), memory, space));
        }();
        return slots;
    }
};
using CellGrid = Grid<CellList, kCellBits>;
using BlockGrid = Grid<BlockList, kBlockBits>;

// The names of `from` ranked by their bounds over the box of the codes of
// `color`'s cell of the grid; the names `from` left out keep its own rest.
// Either the grid's list or, while another thread fills that, `scratch`.
template <typename G, typename From>
const typename G::ListType& ListOf(TColor color, const From& from, typename G::ListType& scratch)
{
    typename G::Slot* const slots = G::Slots();
    typename G::Slot* const slot = slots != nullptr ? slots + G::IndexOf(color) : nullptr;
    if (slot != nullptr &&
        std::atomic_ref<std::uint8_t>(slot->state).load(std::memory_order_acquire) == kReady)
        return slot->list;

    constexpr int kSide = G::kSide;
    const int r0 = RedOf(color) & ~(kSide - 1), g0 = GreenOf(color) & ~(kSide - 1),
              b0 = BlueOf(color) & ~(kSide - 1);
    const LabBox box = CellBox(r0, g0, b0, r0 + kSide - 1, g0 + kSide - 1, b0 + kSide - 1);
    const Candidates& named = DistinctColours();
    const Tables& tables = BoundTables();
    std::array<std::pair<std::uint16_t, std::uint8_t>, kNamedColours.size()> bounds{};
    for (std::size_t k = 0; k < from.count; ++k)
        bounds[k] = {StoredBound(Bound(tables, box, named.all[from.name[k]])), from.name[k]};
    typename G::ListType& list = scratch;
    const std::size_t kept = std::min(list.name.size(), std::size_t(from.count));
    const auto end = bounds.begin() + from.count;
    std::nth_element(bounds.begin(), bounds.begin() + kept, end);
    std::sort(bounds.begin(), bounds.begin() + kept);
    list.count = static_cast<std::uint8_t>(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        list.bound[k] = bounds[k].first;
        list.name[k] = bounds[k].second;
    }
    list.rest = from.rest;
    if (kept < from.count)
        list.rest = std::min(from.rest, bounds[kept].first);
    list.hueCentre = static_cast<std::uint16_t>(std::lround(box.hue.centre * kHueUnit));
    list.hueHalfWidth = static_cast<std::uint16_t>(std::ceil(box.hue.halfWidth * kHueUnit) + 1);
    list.fromBlue = static_cast<std::uint16_t>(std::floor(box.fromBlue * kHueUnit));

    if (slot == nullptr)
        return list;
    std::atomic_ref<std::uint8_t> state(slot->state);
    std::uint8_t expected = kEmpty;
    if (state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
        slot->list = list;
        state.store(kReady, std::memory_order_release);
        return slot->list;
    }
    return list;
}

// Every distinct name, as a list to rank.
const NameList<kNamedColours.size()>& EveryName()
{
    static const auto every = [] {
        NameList<kNamedColours.size()> all;
        all.count = static_cast<std::uint8_t>(DistinctColours().count);
        for (std::size_t k = 0; k < all.count; ++k)
            all.name[k] = static_cast<std::uint8_t>(k);
        all.rest = std::numeric_limits<std::uint16_t>::max();
        return all;
    }();
    return every;
}

const CellList& CellOf(TColor color, CellList& scratch)
{
    if (CellGrid::Slot* const slots = CellGrid::Slots()) {
        CellGrid::Slot& slot = slots[CellGrid::IndexOf(color)];
        if (std::atomic_ref<std::uint8_t>(slot.state).load(std::memory_order_acquire) == kReady)
            return slot.list;
    }
    BlockList block;
    return ListOf<CellGrid>(color, ListOf<BlockGrid>(color, EveryName(), block), scratch);
}

const NamedColour& NearestByCells(TColor color)
{
    const CieLab lab = LabOf(color);
    const Candidates& named = DistinctColours();
    const Tables& tables = BoundTables();
    CellList scratch;
    const CellList& list = CellOf(color, scratch);
    const HueArc hue{list.hueCentre / kHueUnit, list.hueHalfWidth / kHueUnit};
    const double fromBlue = list.fromBlue / kHueUnit;
    // The colour itself as a box, for its own bounds; its hues are taken as
    // its cell's, which saves two atan2.
    LabBox point;
    point.lLow = point.lHigh = lab.L;
    point.aLow = point.aHigh = lab.a;
    point.bLow = point.bHigh = lab.b;
    point.chromaLow = point.chromaHigh = ChromaOf(lab.a, lab.b);
    point.hue = hue;
    point.fromBlue = fromBlue;

    // The first name of the table at the least distance, as the walk over
    // the table in order, keeping only strictly nearer names, finds it.
    std::size_t best = kNamedColours.size();
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestSquared = bestDistance;
    const auto measure = [&](const Candidate& candidate) {
        const double distance =
            Ciede2000OfChromas(lab, point.chromaLow, candidate.lab, candidate.chroma);
        if (distance < bestDistance || (distance == bestDistance && candidate.index < best)) {
            bestDistance = distance;
            bestSquared = distance * distance;
            best = candidate.index;
        }
    };
    const auto ownBoundOf = [&](const Candidate& candidate) {
        return PointBoundSquared(tables, lab, point.chromaLow, hue, fromBlue, candidate,
                                 bestSquared);
    };
    const auto consider = [&](const Candidate& candidate) {
        if (ownBoundOf(candidate) <= bestSquared)
            measure(candidate);
    };

    // Of the cell's first few names, the one of the least bound for the
    // colour itself is most often the nearest: measured first, it rules out
    // most of the others by their bounds alone.
    constexpr std::size_t kFirstLook = 3;
    const std::size_t look = std::min<std::size_t>(kFirstLook, list.count);
    std::array<double, kFirstLook> ownBound{};
    std::size_t first = 0;
    for (std::size_t k = 0; k < look; ++k) {
        ownBound[k] = ownBoundOf(named.all[list.name[k]]);
        if (ownBound[k] < ownBound[first])
            first = k;
    }
    if (list.count > 0)
        measure(named.all[list.name[first]]);
    for (std::size_t k = 0; k < list.count && BoundOf(list.bound[k]) <= bestDistance; ++k) {
        if (k == first)
            continue;
        if (k < look) {
            if (ownBound[k] <= bestSquared)
                measure(named.all[list.name[k]]);
        } else {
            consider(named.all[list.name[k]]);
        }
    }
    if (BoundOf(list.rest) <= bestDistance) {
        // Rare: a name the cell's list left out may still be as near. Those
        // of its block's list come with their bounds; past that list, every
        // name left.
        std::array<bool, kNamedColours.size()> tried{};
        for (std::size_t j = 0; j < list.count; ++j)
            tried[list.name[j]] = true;
        BlockList scratchBlock;
        const BlockList& block = ListOf<BlockGrid>(color, EveryName(), scratchBlock);
        for (std::size_t j = 0; j < block.count && BoundOf(block.bound[j]) <= bestDistance; ++j) {
            if (!tried[block.name[j]]) {
                tried[block.name[j]] = true;
                consider(named.all[block.name[j]]);
            }
        }
        if (BoundOf(block.rest) <= bestDistance) {
            for (std::size_t j = 0; j < named.count; ++j) {
                if (!tried[j])
                    consider(named.all[j]);
            }
        }
    }
    return kNamedColours[best];
}

// Two of the six colours of a scheme are greys, of which there are only 256:
// each grey's name is kept once found. Any thread may find one; all find the
// same, so a plain store of it is enough.
constinit std::array<std::atomic<std::uint8_t>, 256> greyNames{};  // index + 1, 0 for none yet

const NamedColour& Nearest(TColor color)
{
    const int red = RedOf(color);
    if (red != GreenOf(color) || red != BlueOf(color))
        return NearestByCells(color);
    std::atomic<std::uint8_t>& known = greyNames[std::size_t(red)];
    if (const std::uint8_t index = known.load(std::memory_order_relaxed))
        return kNamedColours[index - 1u];
    const NamedColour& nearest = NearestByCells(color);
    known.store(static_cast<std::uint8_t>(&nearest - kNamedColours.data() + 1),
                std::memory_order_relaxed);
    return nearest;
}

}  // namespace

double Ciede2000(const CieLab& first, const CieLab& second)
{
    return Ciede2000OfChromas(first, ChromaOf(first.a, first.b), second,
                              ChromaOf(second.a, second.b));
}

std::span<const NamedColour> CssNamedColours()
{
    return kNamedColours;
}

std::string_view NearestColourName(TColor color)
{
    return Nearest(color).name;
}

void PrepareColourNames(std::span<const TColor> colours)
{
    CellGrid::Slot* const slots = CellGrid::Slots();
    if (slots == nullptr)
        return;
    for (const TColor color : colours)
        __builtin_prefetch(slots + CellGrid::IndexOf(color));
}

std::string ColourName(TColor color)
{
    const NamedColour& nearest = Nearest(color);
    if (nearest.color == color)
        return std::string(nearest.name);
    std::string text = "near ";
    text += nearest.name;
    return text;
}

}  // namespace huevora
