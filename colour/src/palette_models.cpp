/*
 * Turns the channels of several colour models into one TColor with channels 0..255. Fractions
 * arrive as doubles: finite ones are clamped to 0..1, while a NaN or an infinity gives no colour.
 * Integer models go through RoundRatio in 64-bit whole numbers, so a half-way case is decided
 * exactly and no failure result is needed.
 */
#include "huevora/palette_models.h"

#include <cmath>

namespace huevora {

namespace {

// round(n / d), halves to even, for n >= 0 and d > 0.
std::int64_t RoundRatio(std::int64_t n, std::int64_t d)
{
    std::int64_t q = n / d;
    const std::int64_t r = n % d;
    // Comparing 2r with d finds the half without fractions: 5/2 has q = 2, even, and stays 2; 7/2
    // has q = 3 and becomes 4.
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return q;
}

int Ink(double c, double k)
{
    return ChannelOfUnit((1 - c) * (1 - k));
}

}  // namespace

int ChannelOfUnit(double v)
{
    // Infinities are refused too, not clamped; -1 is the mark ColourOfUnitRgb tests for.
    if (!std::isfinite(v))
        return -1;
    if (v <= 0)
        return 0;
    if (v >= 1)
        return 255;
    // 255 v is exact for a float's 24 bits and rint rounds halves to even.
    return static_cast<int>(std::rint(255 * v));
}

int ChannelOf16(std::uint16_t v)
{
    return static_cast<int>(RoundRatio(std::int64_t(v) * 255, 65535));
}

std::optional<TColor> ColourOfUnitRgb(double r, double g, double b)
{
    const int red = ChannelOfUnit(r);
    const int green = ChannelOfUnit(g);
    const int blue = ChannelOfUnit(b);
    if (red < 0 || green < 0 || blue < 0)
        return std::nullopt;
    return ColorOfChannels(red, green, blue);
}

std::optional<TColor> ColourOfGray(double white)
{
    return ColourOfUnitRgb(white, white, white);
}

std::optional<TColor> ColourOfCmyk(double c, double m, double y, double k)
{
    if (!std::isfinite(c) || !std::isfinite(m) || !std::isfinite(y) || !std::isfinite(k))
        return std::nullopt;
    // Clamping must precede Ink's product: c = 2 and k = 2 would otherwise multiply two negatives
    // to 1, which is white.
    const auto unit = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    return ColorOfChannels(Ink(unit(c), unit(k)), Ink(unit(m), unit(k)), Ink(unit(y), unit(k)));
}

TColor ColourOfCmyk16(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k)
{
    // The values are the paper left, 65535 for no ink.
    constexpr std::int64_t kSquare = std::int64_t(65535) * 65535;
    // The numerator reaches about 1.1e12, so the product has to be 64-bit from its first factor.
    const auto channel = [k](std::uint16_t ink) {
        return static_cast<int>(RoundRatio(255 * std::int64_t(ink) * k, kSquare));
    };
    return ColorOfChannels(channel(c), channel(m), channel(y));
}

TColor ColourOfCmyk8(int c, int m, int y, int k)
{
    // Here 255 is full ink, the reverse of ColourOfCmyk16. Arguments must lie in 0..255, since
    // RoundRatio takes no negative numerator.
    const auto channel = [k](int ink) {
        return static_cast<int>(RoundRatio(std::int64_t(255 - ink) * (255 - k), 255));
    };
    return ColorOfChannels(channel(c), channel(m), channel(y));
}

TColor ColourOfHsb16(std::uint16_t hue, std::uint16_t saturation, std::uint16_t brightness)
{
    // Every value is a multiple of 1 / D; the channels are numerators over D³.
    constexpr std::int64_t D = 65535;
    const std::int64_t v = brightness;
    const std::int64_t s = saturation;
    std::int64_t sector = 6 * std::int64_t(hue) / D;
    const std::int64_t f = 6 * std::int64_t(hue) - D * sector;  // the fraction f, times D
    // Hue 65535 gives sector 6 with f = 0, and wraps to red like hue 0. f is taken first because
    // it needs the unwrapped sector.
    sector %= 6;
    const std::int64_t full = v * D * D;
    const std::int64_t p = v * (D - s) * D;
    const std::int64_t q = v * (D * D - s * f);
    const std::int64_t t = v * (D * D - s * (D - f));
    std::int64_t r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = full, g = t, b = p; break;
    case 1: r = q, g = full, b = p; break;
    case 2: r = p, g = full, b = t; break;
    case 3: r = p, g = q, b = full; break;
    case 4: r = t, g = p, b = full; break;
    default: r = full, g = p, b = q; break;
    }
    // 255 D³ is about 7.2e16, well inside 64 bits.
    constexpr std::int64_t kCube = D * D * D;
    const auto channel = [](std::int64_t x) {
        return static_cast<int>(RoundRatio(255 * x, kCube));
    };
    return ColorOfChannels(channel(r), channel(g), channel(b));
}

}  // namespace huevora
