// HSL on whole numbers: every quantity is a fraction with a small
// denominator, so rounding is decided on numerator and denominator alone.
#include "huevora/hsl.h"

#include <algorithm>
#include <cstdint>

#include "whole.h"

namespace huevora {

HslTenths HslTenthsOf(TColor color)
{
    const std::uint32_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const std::uint32_t max = std::max({r, g, b});
    const std::uint32_t min = std::min({r, g, b});
    const std::uint32_t d = max - min;
    const std::uint32_t sum = max + min;
    HslTenths hsl;
    // L = (max + min) / 510; in tenths of a percent that is 100 sum / 51, and
    // an odd denominator never lands on a half.
    hsl.l = detail::RoundDiv(100 * sum, 51);
    if (d == 0)
        return hsl;
    // S = d / (255 - |max + min - 255|): the denominator is max + min below
    // the middle and 510 - (max + min) above it, never 0 here.
    hsl.s = detail::RoundDiv(1000 * d, sum <= 255 ? sum : 510 - sum);
    // The hue in tenths of a degree as a numerator over d, kept in
    // [0, 3600 d) by taking red's negative sector from 360; the sector is
    // picked in the order R, G, B, as two equal maxima give one hue.
    std::uint32_t n;
    if (r == max)
        n = g >= b ? 600 * (g - b) : 3600 * d - 600 * (b - g);
    else if (g == max)
        n = 1200 * d + 600 * b - 600 * r;  // b - r > -d: never below 600 d
    else
        n = 2400 * d + 600 * r - 600 * g;
    // A hue rounding up to 360.0 is 0. With whole channels none does (the
    // nearest is 360 - 60/255 = 359.76...), but the range holds regardless.
    const std::uint32_t hue = detail::RoundDiv(n, d);
    hsl.h = hue == 3600 ? 0 : hue;
    return hsl;
}

TColor ColorOfHslTenths(HslTenths hsl)
{
    const std::int64_t h = hsl.h % 3600;
    const std::int64_t s = std::min<std::uint32_t>(hsl.s, 1000);
    const std::int64_t l = std::min<std::uint32_t>(hsl.l, 1000);
    // f(n) = l - a max(-1, min(k - 3, 9 - k, 1)) with k = (n + h / 30) mod 12
    // and a = s min(l, 1 - l). With k = K / 300 and the clamp M / 300, all
    // in whole tenths: f = (300000 l - s min(l, 1000 - l) M) / 3e8.
    const std::int64_t a = s * std::min(l, 1000 - l);
    const auto channel = [&](std::int64_t n) {
        const std::int64_t k = (300 * n + h) % 3600;
        const std::int64_t m =
            std::max<std::int64_t>(-300, std::min<std::int64_t>({k - 900, 2700 - k, 300}));
        const std::int64_t numerator = 255 * (300000 * l - a * m);  // 0 .. 255 * 3e8
        constexpr std::int64_t kDenominator = 300000000;
        const std::int64_t q = numerator / kDenominator;
        const std::int64_t twice = 2 * (numerator - q * kDenominator);
        return static_cast<int>(
            q + ((twice > kDenominator) || (twice == kDenominator && (q & 1) != 0)));
    };
    return ColorOfChannels(channel(0), channel(8), channel(4));
}

}  // namespace huevora
