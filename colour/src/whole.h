// The conversions on whole numbers, shared by the public routines so that the
// matching-colour rule's conversions are inlined and never leave integers.
#pragma once

#include <array>
#include <cstdint>

// The matching-colour rule runs five conversions a colour; a call each
// would cost as much as the conversion.
#if defined(__GNUC__)
#define HUEVORA_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define HUEVORA_ALWAYS_INLINE
#endif

namespace huevora::detail {

// Channels as whole numbers 0..255.
struct WholeRgb {
    std::uint32_t r = 0;
    std::uint32_t g = 0;
    std::uint32_t b = 0;
};

// H 0..360, S and V 0..100.
struct WholeHsv {
    std::uint32_t h = 0;
    std::uint32_t s = 0;
    std::uint32_t v = 0;
};

// n / d rounded to nearest, halves to even; d > 0.
constexpr std::uint32_t RoundDiv(std::uint32_t n, std::uint32_t d)
{
    const std::uint32_t q = n / d;
    const std::uint32_t twice = 2 * (n - q * d);
    return q + ((twice > d) | ((twice == d) & q & 1u));
}

// floor(2^32 / d) + 1 for d = 1..255 (entry 0 unused): n / d is then
// (n * entry) >> 32 exactly for n below 2^17. The product overshoots n / d
// by n * (entry - 2^32 / d) / 2^32 < n / 2^32 < 2^-15, less than the
// distance 1 / d >= 1/255 from n / d up to the next whole number.
inline constexpr auto kReciprocals = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t d = 1; d < 256; ++d)
        table[d] = (std::uint64_t{1} << 32) / d + 1;
    return table;
}();

// RoundDiv for n below 2^17 and d 1..255, without a division instruction.
inline std::uint32_t RoundDivSmall(std::uint32_t n, std::uint32_t d)
{
    const auto q = static_cast<std::uint32_t>((n * kReciprocals[d]) >> 32);
    const std::uint32_t twice = 2 * (n - q * d);
    return q + ((twice > d) | ((twice == d) & q & 1u));
}

// RoundDiv(100 * max, 255) for max 0..255. 100 max / 255 is never half-way
// (twice its remainder is even, 255 odd), so adding one half and cutting
// rounds it: one multiplication by a constant, no test of the remainder.
constexpr std::uint32_t ValueOfMax(std::uint32_t max)
{
    return (200 * max + 255) / 510;
}

static_assert([] {
    for (std::uint32_t max = 0; max < 256; ++max)
        if (ValueOfMax(max) != RoundDiv(100 * max, 255))
            return false;
    return true;
}());

// RgbToHsv of channels 0..255. Whole channels make every raw value a
// rational with a denominator of at most 255, so each Round is decided
// exactly on its numerator and denominator: the same results as the double
// computation, which keeps the half-way cases exactly too.
inline WholeHsv RgbToHsvWhole(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    const std::uint32_t max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const std::uint32_t min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const std::uint32_t d = max - min;
    const std::uint32_t V = ValueOfMax(max);
    if (d == 0)
        return {0, 0, V};
    const std::uint32_t S = RoundDivSmall(100 * d, max);
    // The hue as a numerator over d, wrapped into [0, 360 d) before it is
    // rounded, so 359.5 becomes 360, not 0. Tested in the order R, G, B.
    std::uint32_t n;
    if (r == max) {
        n = g >= b ? 60 * (g - b) : 360 * d - 60 * (b - g);
    } else if (g == max) {
        n = 120 * d + 60 * b - 60 * r;  // b - r > -d, so never below 60 d
    } else {
        n = 240 * d + 60 * r - 60 * g;
    }
    return {RoundDivSmall(n, d), S, V};  // n < 360 * 255 < 2^17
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
// The v channel never needs it: its five half-way values (V = 10, 30, 50, 70
// and 90) come out of the extended computation at their even neighbours,
// 26, 76, 128, 178 and 230, so it is the grey of V. The other half-way
// channels are rare: about 11,000 of the 3.6 million inputs.
inline constexpr std::uint32_t kChannelDenominator = 600000;

// The channel n / 600000 rounded; `half` becomes non-zero when n is
// exactly half-way, where the emulation decides instead.
inline std::uint32_t Channel(std::uint32_t n, std::uint32_t& half)
{
    // (n + 300000) / 600000 rounds half-way points up; those are the exact
    // multiples once shifted.
    constexpr std::uint32_t kTwice = 2 * kChannelDenominator;
    const std::uint32_t shifted = 2 * n + kChannelDenominator;  // below 2^29
    const std::uint32_t rounded = shifted / kTwice;
    half |= static_cast<std::uint32_t>(shifted == rounded * kTwice);
    return rounded;
}

// HsvToRgbWhole of a chromatic colour one of whose terms is half-way: each
// half-way channel comes from the emulation. hue: 0..359, S: 1..100.
WholeRgb HsvToRgbHalfWay(std::uint32_t hue, std::uint32_t S, std::uint32_t V);

// Grey: V * 2.55 taken exactly. The greys of value 10, 30, 50, 70 and 90 sit
// on half-way points (50 gives 128, not the 127 of a double product).
// 2.55 V is 51 V / 20: half-way exactly for V = 10, 30, 50, 70 and 90, of
// which only 30 and 70 (76.5 and 178.5) round down to their even neighbour.
constexpr std::uint32_t GreyChannel(std::uint32_t V)
{
    return (51 * V + 10) / 20 - static_cast<std::uint32_t>(V == 30 || V == 70);
}

static_assert([] {
    for (std::uint32_t V = 0; V <= 100; ++V)
        if (GreyChannel(V) != RoundDiv(V * 255, 100))
            return false;
    return true;
}());

inline WholeRgb Grey(std::uint32_t V)
{
    const std::uint32_t c = GreyChannel(V);
    return {c, c, c};
}

// The red, green and blue of a colour in hue sector 0..5 (hue / 60) from
// the value v and the three terms p, q and t: the one table that every form
// of the conversion uses.
template <typename Rgb, typename Channel>
HUEVORA_ALWAYS_INLINE inline Rgb BySector(std::uint32_t sector, Channel v, Channel p, Channel q,
                                          Channel t)
{
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// HsvToRgb of H 0..360, S and V 0..100, bit-exact.
HUEVORA_ALWAYS_INLINE inline WholeRgb HsvToRgbWhole(std::uint32_t H, std::uint32_t S,
                                                    std::uint32_t V)
{
    if (S == 0)
        return Grey(V);
    const std::uint32_t hue = H == 360 ? 0 : H;
    const std::uint32_t sector = hue / 60;
    const std::uint32_t F = hue - 60 * sector;
    const std::uint32_t v255 = V * 255;
    // The numerators over 600000 of the terms times 255 (see above). All are
    // formed, so the usual path has no branch but the sector's.
    std::uint32_t half = 0;
    const std::uint32_t v = GreyChannel(V);
    const std::uint32_t p = Channel((100 - S) * v255 * 60, half);
    const std::uint32_t q = Channel((6000 - S * F) * v255, half);
    const std::uint32_t t = Channel((6000 - S * (60 - F)) * v255, half);
    if (half != 0) [[unlikely]]
        return HsvToRgbHalfWay(hue, S, V);
    return BySector<WholeRgb>(sector, v, p, q, t);
}

}  // namespace huevora::detail
