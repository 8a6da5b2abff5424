#include "huevora/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

TRGBColor HsvToRgb(THSVColor hsv) {
    using namespace detail;
    const auto H = static_cast<std::uint32_t>(hsv.H);
    const auto S = static_cast<std::uint32_t>(hsv.S);
    const auto V = static_cast<std::uint32_t>(hsv.V);

    if (S == 0) {
        // V * 2.55 taken exactly: the greys of value 10, 30, 50, 70 and 90 sit
        // on half-way points (50 gives 128, not the 127 of a double product).
        const std::uint32_t n = V * 255;
        std::uint32_t g = n / 100;
        const std::uint32_t rem = n % 100;
        if (rem > 50 || (rem == 50 && (g & 1u))) ++g;
        const double c = g;
        return {c, c, c};
    }

    // Every step below is one extended-precision operation; StoreDouble marks
    // where the value is kept as a double before it is used again.
    const Extended s = kStoredPercent[S];
    const Extended v = kStoredPercent[V];
    const Extended h = kStoredSixtieth[H == 360 ? 0 : H];
    std::uint32_t i = 0;
    const Extended f = StoreDouble(FractionPart(h, i));
    const Extended p = StoreDouble(Mul(OneMinus(s), v));
    const Extended q = StoreDouble(Mul(OneMinus(Mul(s, f)), v));
    const Extended t = StoreDouble(Mul(OneMinus(Mul(OneMinus(f), s)), v));

    Extended r, g, b;
    switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    const Extended k255 = FromInt(255);
    const auto channel = [&](Extended x) {
        return static_cast<double>(RoundToInt(Mul(x, k255)));
    };
    return {channel(r), channel(g), channel(b)};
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

}  // namespace huevora
