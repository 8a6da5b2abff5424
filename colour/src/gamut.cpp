#include "huevora/gamut.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "light.h"

namespace huevora {
namespace {

using detail::EncodedOfLinear;
using detail::kXyzD65ToLinearSrgb;
using detail::Matrix3;
using detail::Multiply;
using detail::Vector3;

// Oklab from linear sRGB by Björn Ottosson's published matrices, in a
// fixed order of operations (the library is built without contraction into
// fused multiply-adds): the oklab() and oklch() notations print these
// doubles, and their proofs of rounding hold for exactly these.
Oklab OklabOfLinear(double r, double g, double b)
{
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    // For a colour in sRGB s is at most 2.3 times l and 1.9 times m, so the
    // small negative term of L never outweighs the others: L > 0, and black
    // gives exactly 0.
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// The inverses of the two matrices above, worked out to 40 digits (mpmath)
// and rounded to double, so that a colour's Oklab goes back to its own
// channels rather than to those of the published four-decimal inverse.
constexpr Matrix3 kOklabToLms{{
    {0.99999999845051981, 0.39633779217376786, 0.2158037580607588},
    {1.0000000088817608, -0.10556134232365635, -0.063854174771705903},
    {1.0000000546724109, -0.08948418209496576, -1.2914855378640917},
}};
constexpr Matrix3 kLmsToLinearSrgb{{
    {4.0767416613479943, -3.3077115904081933, 0.23096992872942789},
    {-1.2684380040921761, 2.6097574006633714, -0.34131939631021962},
    {-0.0041960865418371093, -0.70341861445944961, 1.7076147009309449},
}};

// CIE XYZ (D50) to XYZ (D65), Bradford, as CSS Color 4 writes it: with
// kXyzD65ToLinearSrgb the inverse of the matrices LabOf uses.
constexpr Matrix3 kD50ToD65{{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};

RgbUnit EncodedOf(const Vector3& linear)
{
    return {EncodedOfLinear(linear[0]), EncodedOfLinear(linear[1]), EncodedOfLinear(linear[2])};
}

bool InUnitCube(const Vector3& v)
{
    return v[0] >= 0 && v[0] <= 1 && v[1] >= 0 && v[1] <= 1 && v[2] >= 0 && v[2] <= 1;
}

Vector3 LinearOfOklab(const Oklab& lab)
{
    Vector3 lms = Multiply(kOklabToLms, {lab.L, lab.a, lab.b});
    for (double& x : lms)
        x = x * x * x;
    return Multiply(kLmsToLinearSrgb, lms);
}

double Clamp01(double x)
{
    // A NaN, which compares false with everything, goes to 0 with the
    // negatives.
    return !(x >= 0) ? 0 : x > 1 ? 1 : x;
}

Vector3 ClipToUnitCube(const Vector3& v)
{
    return {Clamp01(v[0]), Clamp01(v[1]), Clamp01(v[2])};
}

double DeltaEOk(const Oklab& x, const Oklab& y)
{
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double FiniteOr0(double x)
{
    return std::isnan(x) ? 0 : x;
}

}  // namespace

Oklab OklabOf(TColor color)
{
    return OklabOfLinear(detail::LinearOfChannel(RedOf(color)),
                         detail::LinearOfChannel(GreenOf(color)),
                         detail::LinearOfChannel(BlueOf(color)));
}

Oklab OklabOfSrgb(RgbUnit rgb)
{
    return OklabOfLinear(detail::LinearOfEncoded(rgb.r), detail::LinearOfEncoded(rgb.g),
                         detail::LinearOfEncoded(rgb.b));
}

Oklch OklchOf(TColor color)
{
    if (RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color))
        return {OklabOf(color).L, 0, 0};
    return ToOklch(OklabOf(color));
}

Oklch ToOklch(Oklab lab)
{
    double hue = std::atan2(lab.b, lab.a) * (180 / std::numbers::pi);
    if (hue < 0)
        hue += 360;
    // A hue a hair below 0 comes back as exactly 360 once 360 is added.
    if (hue >= 360)
        hue = 0;
    return {lab.L, std::hypot(lab.a, lab.b), hue};
}

Oklab ToOklab(Oklch lch)
{
    const double radians = lch.h * (std::numbers::pi / 180);
    return {lch.L, lch.C * std::cos(radians), lch.C * std::sin(radians)};
}

RgbUnit SrgbOf(Oklab lab)
{
    return EncodedOf(LinearOfOklab(lab));
}

RgbUnit SrgbOfLab(CieLab lab)
{
    // CIE's exact constants, as LabOf: epsilon = 216/24389 = (24/116)^3 and
    // kappa = 24389/27.
    constexpr double kEpsilon3 = 24.0 / 116;
    constexpr double kKappa = 24389.0 / 27;
    const double f1 = (lab.L + 16) / 116;
    const double f0 = lab.a / 500 + f1;
    const double f2 = f1 - lab.b / 200;
    const Vector3 xyzRelative{
        f0 > kEpsilon3 ? f0 * f0 * f0 : (116 * f0 - 16) / kKappa,
        lab.L > 8 ? f1 * f1 * f1 : lab.L / kKappa,
        f2 > kEpsilon3 ? f2 * f2 * f2 : (116 * f2 - 16) / kKappa,
    };
    const Vector3 xyz{xyzRelative[0] * detail::kD50White[0], xyzRelative[1] * detail::kD50White[1],
                      xyzRelative[2] * detail::kD50White[2]};
    return EncodedOf(Multiply(kXyzD65ToLinearSrgb, Multiply(kD50ToD65, xyz)));
}

bool InGamut(RgbUnit rgb)
{
    constexpr double kMargin = 0.000075;
    const auto within = [](double x) { return x >= -kMargin && x <= 1 + kMargin; };
    return within(rgb.r) && within(rgb.g) && within(rgb.b);
}

RgbUnit GamutMapCss(Oklch lch)
{
    constexpr double kJnd = 0.02;
    constexpr double kEpsilon = 0.0001;
    Oklch current{FiniteOr0(lch.L), FiniteOr0(lch.C), std::isfinite(lch.h) ? lch.h : 0};
    if (std::isinf(current.C))
        current.C = current.C > 0 ? DBL_MAX : -DBL_MAX;

    // The search works on linear light: the transfer curve keeps 0 and 1 and
    // the order of values, so a channel is within [0, 1] encoded exactly
    // when it is linear, and clipping needs no round trip through the curve.
    // Only the result is encoded, which keeps a mapping within a couple of
    // microseconds.
    const Vector3 origin = LinearOfOklab(ToOklab(current));
    if (InUnitCube(origin))
        return EncodedOf(origin);
    if (current.L >= 1)
        return {1, 1, 1};
    if (current.L <= 0)
        return {0, 0, 0};

    Vector3 clipped = ClipToUnitCube(origin);
    double difference =
        DeltaEOk(OklabOfLinear(clipped[0], clipped[1], clipped[2]), ToOklab(current));
    if (difference < kJnd)
        return EncodedOf(clipped);

    double low = 0;
    double high = current.C;
    bool lowInGamut = true;
    while (high - low > kEpsilon) {
        current.C = (low + high) / 2;
        const Oklab lab = ToOklab(current);
        const Vector3 linear = LinearOfOklab(lab);
        if (lowInGamut && InUnitCube(linear)) {
            low = current.C;
            continue;
        }
        clipped = ClipToUnitCube(linear);
        difference = DeltaEOk(OklabOfLinear(clipped[0], clipped[1], clipped[2]), lab);
        if (difference < kJnd) {
            if (kJnd - difference < kEpsilon)
                break;
            lowInGamut = false;
            low = current.C;
        } else {
            high = current.C;
        }
    }
    return EncodedOf(clipped);
}

TColor ToColor8(RgbUnit rgb)
{
    const auto channel = [](double x) { return static_cast<int>(Round(255 * Clamp01(x))); };
    return ColorOfChannels(channel(rgb.r), channel(rgb.g), channel(rgb.b));
}

TColor MapToScreen(Oklch lch)
{
    return ToColor8(GamutMapCss(lch));
}

TColor MapToScreen(Oklab lab)
{
    return ToColor8(GamutMapCss(ToOklch(lab)));
}

Oklab OklabOf(RgbUnit rgb)
{
    return OklabOfSrgb(rgb);
}

}  // namespace huevora
