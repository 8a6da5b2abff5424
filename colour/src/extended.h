// Just enough of 80-bit extended-precision arithmetic (64-bit significand,
// round to nearest, ties to even) to reproduce the chromatic branch of
// HsvToRgb on any host. Values are non-negative and small (below 2^16), so a
// significand and an exponent are all a number needs; products and
// differences are formed exactly in 128 bits before they are rounded.
// Everything is constexpr so that fixed quotients can be tabled at compile
// time.
#pragma once

#include <bit>
#include <cstdint>

namespace huevora::detail {

// m * 2^e with m either 0 or normalised to have bit 63 set.
struct Extended {
    std::uint64_t m = 0;
    int e = 0;
};

namespace wide {

// An unsigned 128-bit integer, portable to compilers without __int128.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

// a * b from four 32-bit partial products.
constexpr U128 ProductPortable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

// a * b exactly; one instruction where the compiler has a 128-bit type.
constexpr U128 Product(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide p = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return ProductPortable(a, b);
#endif
}

constexpr int BitLength(std::uint64_t x)
{
    return 64 - std::countl_zero(x);
}

constexpr int BitLength(U128 x)
{
    return x.hi != 0 ? 64 + BitLength(x.hi) : BitLength(x.lo);
}

constexpr bool Bit(U128 x, int i)
{
    return i >= 64 ? (x.hi >> (i - 64)) & 1u : (x.lo >> i) & 1u;
}

// True when any of the bits below position i is set.
constexpr bool AnyBelow(U128 x, int i)
{
    if (i <= 0)
        return false;
    if (i >= 64)
        return x.lo != 0 || (i > 64 && (x.hi << (128 - i)) != 0);
    return (x.lo << (64 - i)) != 0;
}

constexpr U128 ShiftRight(U128 x, int s)
{
    if (s == 0)
        return x;
    if (s >= 64)
        return {0, x.hi >> (s - 64)};
    return {x.hi >> s, (x.lo >> s) | (x.hi << (64 - s))};
}

constexpr U128 ShiftLeft(U128 x, int s)
{
    if (s == 0)
        return x;
    if (s >= 64)
        return {x.lo << (s - 64), 0};
    return {(x.hi << s) | (x.lo >> (64 - s)), x.lo << s};
}

// v * 2^e (plus something smaller than v's last bit when `sticky`) rounded
// to a 64-bit significand, ties to even. With `sticky` set, v must have more
// than 64 bits.
constexpr Extended Round64(U128 v, int e, bool sticky)
{
    const int n = BitLength(v);
    if (n == 0)
        return {};
    if (n <= 64) {
        const int s = 64 - n;
        return {v.lo << s, e - s};
    }
    const int s = n - 64;
    std::uint64_t top = ShiftRight(v, s).lo;
    const bool roundBit = Bit(v, s - 1);
    const bool lower = sticky || AnyBelow(v, s - 1);
    e += s;
    if (roundBit && (lower || (top & 1u))) {
        ++top;
        if (top == 0) {  // carried out of the 64 bits: 2^64 = 2^63 * 2
            top = std::uint64_t{1} << 63;
            ++e;
        }
    }
    return {top, e};
}

}  // namespace wide

using wide::U128;

// The whole number n exactly.
constexpr Extended FromInt(std::uint32_t n)
{
    return wide::Round64({0, n}, 0, false);
}

// a / b, the exact quotient rounded once to a 64-bit significand.
// a: 0..2^20, b: 1..2^31.
constexpr Extended Quotient(std::uint32_t a, std::uint32_t b)
{
    // a * 2^96 / b keeps at least 66 quotient bits for the allowed ranges,
    // so the remainder only ever acts as a sticky bit.
    const U128 num = wide::ShiftLeft({0, a}, 96);
    const std::uint32_t limbs[4] = {
        static_cast<std::uint32_t>(num.hi >> 32), static_cast<std::uint32_t>(num.hi),
        static_cast<std::uint32_t>(num.lo >> 32), static_cast<std::uint32_t>(num.lo)};
    std::uint64_t rem = 0;
    std::uint64_t q[4];
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t cur = (rem << 32) | limbs[k];
        q[k] = cur / b;
        rem = cur % b;
    }
    const U128 quot{(q[0] << 32) | q[1], (q[2] << 32) | q[3]};
    return wide::Round64(quot, -96, rem != 0);
}

// x * y rounded to a 64-bit significand.
constexpr Extended Mul(Extended x, Extended y)
{
    if (x.m == 0 || y.m == 0)
        return {};
    // Both significands have bit 63 set, so the product has bit 127 or 126
    // set: shift by one at most, then the low half is the part rounded away.
    U128 p = wide::Product(x.m, y.m);
    int e = x.e + y.e + 64;
    if ((p.hi >> 63) == 0) {
        p = wide::ShiftLeft(p, 1);
        --e;
    }
    std::uint64_t top = p.hi;
    const bool roundBit = (p.lo >> 63) != 0;
    const bool lower = (p.lo << 1) != 0;
    if (roundBit && (lower || (top & 1u))) {
        ++top;
        if (top == 0) {
            top = std::uint64_t{1} << 63;
            ++e;
        }
    }
    return {top, e};
}

// 1 - x rounded to a 64-bit significand; x: 0..1, and at least 2^-60 when
// not zero.
constexpr Extended OneMinus(Extended x)
{
    if (x.m == 0)
        return FromInt(1);
    // x = m * 2^-k with 63 <= k <= 124, so 1 - x = (2^k - m) * 2^-k exactly.
    const int k = -x.e;
    const U128 one = wide::ShiftLeft({0, 1}, k);
    const U128 diff{one.hi - (one.lo < x.m ? 1u : 0u), one.lo - x.m};
    return wide::Round64(diff, -k, false);
}

// x - n exactly, n being the whole part of x (0 <= x < 2^32), which is
// stored in wholePart.
constexpr Extended FractionPart(Extended x, std::uint32_t& wholePart)
{
    wholePart = 0;
    if (x.m == 0 || x.e <= -64)
        return x;
    const int s = -x.e;  // 32 < s < 64 for the values handed in
    wholePart = static_cast<std::uint32_t>(x.m >> s);
    return wide::Round64({0, x.m & ((std::uint64_t{1} << s) - 1)}, x.e, false);
}

// x rounded to a 53-bit significand: what storing it in a double does. The
// result is still an Extended, its low 11 bits zero.
constexpr Extended StoreDouble(Extended x)
{
    if (x.m == 0)
        return x;
    std::uint64_t top = x.m >> 11;
    const bool roundBit = (x.m >> 10) & 1u;
    const bool lower = (x.m & 0x3FFu) != 0;
    if (roundBit && (lower || (top & 1u)))
        ++top;
    if (top >> 53)
        return {std::uint64_t{1} << 63, x.e + 1};
    return {top << 11, x.e};
}

// x (below 2^32) rounded to the nearest whole number, halves to even.
constexpr std::uint32_t RoundToInt(Extended x)
{
    if (x.m == 0)
        return 0;
    const int s = -x.e;  // x < 2^32 means s > 32
    if (s > 64)
        return 0;  // below one half
    if (s == 64)
        return (x.m << 1) != 0 ? 1 : 0;  // in [1/2, 1): exactly 1/2 goes to 0
    const std::uint64_t whole = x.m >> s;
    const bool roundBit = (x.m >> (s - 1)) & 1u;
    const bool lower = (x.m & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
    return static_cast<std::uint32_t>(whole + ((roundBit && (lower || (whole & 1u))) ? 1 : 0));
}

}  // namespace huevora::detail
