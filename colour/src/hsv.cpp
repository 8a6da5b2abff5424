#include "huevora/model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "exact.h"
#include "extended.h"
#include "whole.h"

namespace huevora {
namespace {

// The three divisions are the dearest steps and take few distinct inputs,
// so their stored results are tabled when the library is compiled.
template <std::size_t N>
constexpr std::array<detail::Extended, N> StoredQuotients(std::uint32_t divisor)
{
    std::array<detail::Extended, N> table{};
    for (std::uint32_t k = 0; k < N; ++k)
        table[k] = detail::StoreDouble(detail::Quotient(k, divisor));
    return table;
}

constexpr auto kStoredPercent = StoredQuotients<101>(100);  // S / 100 and V / 100
constexpr auto kStoredSixtieth = StoredQuotients<360>(60);  // H / 60

// One term exactly as the extended-precision computation forms it, before
// it is scaled to a channel. hue: 0..359, S: 1..100, V: 0..100.
detail::Extended ExtendedTerm(detail::Term term, std::uint32_t hue, std::uint32_t S,
                              std::uint32_t V)
{
    using namespace detail;
    // Every step below is one extended-precision operation; StoreDouble marks
    // where the value is kept as a double before it is used again.
    const Extended s = kStoredPercent[S];
    const Extended v = kStoredPercent[V];
    if (term == Term::kV)
        return v;
    if (term == Term::kP)
        return StoreDouble(Mul(OneMinus(s), v));
    std::uint32_t sector = 0;
    const Extended f = StoreDouble(FractionPart(kStoredSixtieth[hue], sector));
    if (term == Term::kQ)
        return StoreDouble(Mul(OneMinus(Mul(s, f)), v));
    return StoreDouble(Mul(OneMinus(Mul(OneMinus(f), s)), v));
}

TRGBColor ToDoubles(detail::WholeRgb c)
{
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

}  // namespace

double Round(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0))
        return x;  // 2^52: already whole (or NaN)
    double whole = static_cast<double>(static_cast<std::int64_t>(x));
    if (whole == x)
        return x;  // the usual case: channels are whole numbers
    if (whole > x)
        whole -= 1;                 // truncation went up for a negative x: take the floor
    const double diff = x - whole;  // exact below 2^52
    if (diff > 0.5)
        return whole + 1;
    if (diff < 0.5)
        return whole;
    return static_cast<std::int64_t>(whole) % 2 == 0 ? whole : whole + 1;
}

// In double precision, as measured faster on its own than the whole-number
// form that SchemeColors uses (which saves converting back and forth there).
THSVColor RgbToHsv(TRGBColor rgb)
{
    return detail::RgbToHsvDouble(rgb);
}

TRGBColor HsvToRgb(THSVColor hsv)
{
    return ToDoubles(detail::HsvToRgbWhole(static_cast<std::uint32_t>(hsv.H),
                                           static_cast<std::uint32_t>(hsv.S),
                                           static_cast<std::uint32_t>(hsv.V)));
}

TColor RgbToColor(TRGBColor rgb)
{
    return ColorOfChannels(static_cast<int>(Round(rgb.R)), static_cast<int>(Round(rgb.G)),
                           static_cast<int>(Round(rgb.B)));
}

double Clamp100(double x)
{
    if (x > 100)
        return 100;
    if (x < 0)
        return 0;
    return x;
}

namespace detail {

std::uint32_t ExtendedChannel(Term term, std::uint32_t hue, std::uint32_t S, std::uint32_t V)
{
    return RoundToInt(Mul(ExtendedTerm(term, hue, S, V), FromInt(255)));
}

WholeRgb HsvToRgbHalfWay(std::uint32_t hue, std::uint32_t S, std::uint32_t V)
{
    const std::uint32_t F = hue % 60;
    const std::uint32_t v255 = V * 255;
    const auto channel = [&](std::uint32_t n, Term term) {
        std::uint32_t half = 0;
        const std::uint32_t rounded = Channel(n, half);
        return half != 0 ? ExtendedChannel(term, hue, S, V) : rounded;
    };
    const std::uint32_t v = channel(v255 * 6000, Term::kV);
    const std::uint32_t p = channel((100 - S) * v255 * 60, Term::kP);
    const std::uint32_t q = channel((6000 - S * F) * v255, Term::kQ);
    const std::uint32_t t = channel((6000 - S * (60 - F)) * v255, Term::kT);
    return BySector<WholeRgb>(hue / 60, v, p, q, t);
}

THSVColor RgbToHsvDouble(TRGBColor rgb)
{
    const double R = rgb.R, G = rgb.G, B = rgb.B;
    const double max = std::max({R, G, B});
    const double min = std::min({R, G, B});
    // Each quotient is the whole-number product divided once: dividing first
    // loses the half-way cases, e.g. (40, 17, 17) has a saturation of 57.5.
    const double vRaw = (100 * max) / 255;
    const double d = max - min;
    const double sRaw = max == 0 ? 0 : (100 * d) / max;
    double hRaw = 0;
    if (sRaw != 0) {
        if (R == max) {
            hRaw = (60 * (G - B)) / d;
        } else if (G == max) {
            hRaw = 120 + (60 * (B - R)) / d;
        } else {
            hRaw = 240 + (60 * (R - G)) / d;
        }
        if (hRaw < 0)
            hRaw += 360;
    }
    // The hue is rounded after the wrap, so 359.5 becomes 360, not 0.
    return {Round(hRaw), Round(sRaw), Round(vRaw)};
}

}  // namespace detail
}  // namespace huevora
