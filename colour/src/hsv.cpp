#include "huevora/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "exact.h"
#include "extended.h"

namespace huevora {
namespace {

// The three divisions are the dearest steps and take few distinct inputs,
// so their stored results are tabled when the library is compiled.
template <std::size_t N>
constexpr std::array<detail::Extended, N> StoredQuotients(std::uint32_t divisor) {
    std::array<detail::Extended, N> table{};
    for (std::uint32_t k = 0; k < N; ++k) table[k] = detail::StoreDouble(detail::Quotient(k, divisor));
    return table;
}

constexpr auto kStoredPercent = StoredQuotients<101>(100);  // S / 100 and V / 100
constexpr auto kStoredSixtieth = StoredQuotients<360>(60);  // H / 60

// The four quantities a chromatic colour's channels are chosen from.
enum class Term { kV, kP, kQ, kT };

// One term exactly as the extended-precision computation forms it, before
// it is scaled to a channel. hue: 0..359, S: 1..100, V: 0..100.
detail::Extended ExtendedTerm(Term term, std::uint32_t hue, std::uint32_t S, std::uint32_t V) {
    using namespace detail;
    // Every step below is one extended-precision operation; StoreDouble marks
    // where the value is kept as a double before it is used again.
    const Extended s = kStoredPercent[S];
    const Extended v = kStoredPercent[V];
    if (term == Term::kV) return v;
    if (term == Term::kP) return StoreDouble(Mul(OneMinus(s), v));
    std::uint32_t sector = 0;
    const Extended f = StoreDouble(FractionPart(kStoredSixtieth[hue], sector));
    if (term == Term::kQ) return StoreDouble(Mul(OneMinus(Mul(s, f)), v));
    return StoreDouble(Mul(OneMinus(Mul(OneMinus(f), s)), v));
}

std::uint32_t ExtendedChannel(Term term, std::uint32_t hue, std::uint32_t S, std::uint32_t V) {
    return detail::RoundToInt(detail::Mul(ExtendedTerm(term, hue, S, V), detail::FromInt(255)));
}

// Why whole numbers decide the chromatic channels.
//
// Each channel is 255 times a term x in [0, 1], rounded. With F = H mod 60,
// the exact terms are V/100 (v), (1 - S/100) V/100 (p), (1 - S F/6000) V/100
// (q) and (1 - S (60 - F)/6000) V/100 (t), so every exact channel value c is
// n / 600000 for a whole number n (at most 153,000,000).
//
// The extended-precision computation gets c' instead, and |c' - c| < 2^-42:
// s' = S/100 and v' = V/100 stored as doubles are off by at most 2^-54 (half
// a double's unit in [1/2, 1)); h' = H/60 stored as a double, below 6, by at
// most 2^-51, and so is f' = h' - floor(h'), a subtraction that is exact
// (H/60 is whole or at least 1/60 from a whole number, so the floor is the
// exact one). Every extended operation on values in [0, 1] adds at most 2^-65
// and every store to a double at most 2^-54; a product of values in [0, 1]
// is off by at most the sum of its factors' errors. The longest chain, t, so
// stays below 2^-54 + 2^-51 + 2^-54 + 2^-54 + 4 * 2^-65 < 2^-50, and the
// final product by 255 (below 256, rounded to 64 bits: 2^-56) gives
// |c' - c| < 255 * 2^-50 + 2^-56 < 2^-42.
//
// A c that is not a half-way point n / 600000 = k + 1/2 lies at least
// 1 / 1200000 > 2^-21 from every half-way point, so c' lies on the same side
// of it and both round to the same whole number: the quotient of n by 600000
// rounded to nearest. Only where c is exactly half-way does the direction of
// the tiny error decide, and there the channel is computed the slow way.
// That happens for about one input in twenty, almost all of them the v
// channel of V = 10, 30, 50, 70 and 90.
constexpr std::uint32_t kDenominator = 600000;

inline std::uint32_t Channel(std::uint32_t n, Term term, std::uint32_t hue, std::uint32_t S,
                             std::uint32_t V) {
    const std::uint32_t whole = n / kDenominator;
    const std::uint32_t twiceRest = 2 * (n - whole * kDenominator);
    if (twiceRest < kDenominator) return whole;
    if (twiceRest > kDenominator) return whole + 1;
    return ExtendedChannel(term, hue, S, V);
}

// n / d rounded to nearest, halves to even; n >= 0, d > 0.
inline std::uint32_t RoundDiv(std::uint32_t n, std::uint32_t d) {
    std::uint32_t q = n / d;
    const std::uint32_t twice = 2 * (n - q * d);
    if (twice > d || (twice == d && (q & 1u))) ++q;
    return q;
}

// Grey: V * 2.55 taken exactly. The greys of value 10, 30, 50, 70 and 90 sit
// on half-way points (50 gives 128, not the 127 of a double product).
inline TRGBColor Grey(std::uint32_t V) {
    const double c = RoundDiv(V * 255, 100);
    return {c, c, c};
}

// The channel as a whole number when it is one in 0..255 (and not -0).
inline bool WholeChannel(double x, std::uint32_t& n) {
    if (!(x >= 0 && x <= 255)) return false;
    n = static_cast<std::uint32_t>(x);
    return n == x && !std::signbit(x);
}

}  // namespace

double Round(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return x;  // 2^52: already whole (or NaN)
    double whole = static_cast<double>(static_cast<std::int64_t>(x));
    if (whole == x) return x;  // the usual case: channels are whole numbers
    if (whole > x) whole -= 1;  // truncation went up for a negative x: take the floor
    const double diff = x - whole;  // exact below 2^52
    if (diff > 0.5) return whole + 1;
    if (diff < 0.5) return whole;
    return static_cast<std::int64_t>(whole) % 2 == 0 ? whole : whole + 1;
}

THSVColor RgbToHsv(TRGBColor rgb) {
    std::uint32_t r = 0, g = 0, b = 0;
    if (!WholeChannel(rgb.R, r) || !WholeChannel(rgb.G, g) || !WholeChannel(rgb.B, b)) {
        return detail::RgbToHsvDouble(rgb);
    }
    // Whole channels make every raw value a rational with a denominator of
    // at most 255, so each Round is decided exactly on its numerator and
    // denominator: the same results as the double computation, which keeps
    // the half-way cases exactly too.
    const std::uint32_t max = std::max({r, g, b});
    const std::uint32_t min = std::min({r, g, b});
    const std::uint32_t d = max - min;
    const double V = RoundDiv(100 * max, 255);
    if (d == 0) return {0, 0, V};
    const double S = RoundDiv(100 * d, max);
    // The hue as a numerator over d, wrapped into [0, 360 d) before it is
    // rounded, so 359.5 becomes 360, not 0.
    std::int32_t n;
    if (r == max) {
        n = 60 * (static_cast<std::int32_t>(g) - static_cast<std::int32_t>(b));
    } else if (g == max) {
        n = static_cast<std::int32_t>(120 * d) + 60 * (static_cast<std::int32_t>(b) - static_cast<std::int32_t>(r));
    } else {
        n = static_cast<std::int32_t>(240 * d) + 60 * (static_cast<std::int32_t>(r) - static_cast<std::int32_t>(g));
    }
    if (n < 0) n += static_cast<std::int32_t>(360 * d);
    return {static_cast<double>(RoundDiv(static_cast<std::uint32_t>(n), d)), S, V};
}

TRGBColor HsvToRgb(THSVColor hsv) {
    const auto H = static_cast<std::uint32_t>(hsv.H);
    const auto S = static_cast<std::uint32_t>(hsv.S);
    const auto V = static_cast<std::uint32_t>(hsv.V);
    if (S == 0) return Grey(V);

    const std::uint32_t hue = H == 360 ? 0 : H;
    const std::uint32_t sector = hue / 60;
    const std::uint32_t F = hue - 60 * sector;
    const std::uint32_t v255 = V * 255;
    // The numerators over 600000 of the four terms times 255 (see above).
    const std::uint32_t v = Channel(v255 * 6000, Term::kV, hue, S, V);
    const std::uint32_t p = Channel((100 - S) * v255 * 60, Term::kP, hue, S, V);
    const auto q = [&] { return Channel((6000 - S * F) * v255, Term::kQ, hue, S, V); };
    const auto t = [&] { return Channel((6000 - S * (60 - F)) * v255, Term::kT, hue, S, V); };
    std::uint32_t r, g, b;
    switch (sector) {
        case 0: r = v; g = t(); b = p; break;
        case 1: r = q(); g = v; b = p; break;
        case 2: r = p; g = v; b = t(); break;
        case 3: r = p; g = q(); b = v; break;
        case 4: r = t(); g = p; b = v; break;
        default: r = v; g = p; b = q(); break;
    }
    return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
}

TColor RgbToColor(TRGBColor rgb) {
    const auto r = static_cast<TColor>(Round(rgb.R));
    const auto g = static_cast<TColor>(Round(rgb.G));
    const auto b = static_cast<TColor>(Round(rgb.B));
    return (b * 256 + g) * 256 + r;
}

double Clamp100(double x) {
    if (x > 100) return 100;
    if (x < 0) return 0;
    return x;
}

namespace detail {

TRGBColor HsvToRgbExtended(THSVColor hsv) {
    const auto H = static_cast<std::uint32_t>(hsv.H);
    const auto S = static_cast<std::uint32_t>(hsv.S);
    const auto V = static_cast<std::uint32_t>(hsv.V);
    if (S == 0) return Grey(V);

    const std::uint32_t hue = H == 360 ? 0 : H;
    const auto channel = [&](Term term) { return static_cast<double>(ExtendedChannel(term, hue, S, V)); };
    const double v = channel(Term::kV), p = channel(Term::kP), q = channel(Term::kQ), t = channel(Term::kT);
    switch (hue / 60) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

THSVColor RgbToHsvDouble(TRGBColor rgb) {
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
        if (hRaw < 0) hRaw += 360;
    }
    // The hue is rounded after the wrap, so 359.5 becomes 360, not 0.
    return {Round(hRaw), Round(sRaw), Round(vRaw)};
}

}  // namespace detail
}  // namespace huevora
