#include "extended.h"

#include <cmath>

namespace huevora::detail {
namespace {

// An unsigned 128-bit integer, portable to compilers without __int128.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

U128 Product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

int BitLength(std::uint64_t x) {
    int n = 0;
    while (x != 0) {
        ++n;
        x >>= 1;
    }
    return n;
}

int BitLength(U128 x) { return x.hi != 0 ? 64 + BitLength(x.hi) : BitLength(x.lo); }

bool Bit(U128 x, int i) { return i >= 64 ? (x.hi >> (i - 64)) & 1u : (x.lo >> i) & 1u; }

// True when any of the bits below position i is set.
bool AnyBelow(U128 x, int i) {
    if (i <= 0) return false;
    if (i >= 64) return x.lo != 0 || (i > 64 && (x.hi << (128 - i)) != 0);
    return (x.lo << (64 - i)) != 0;
}

U128 ShiftRight(U128 x, int s) {
    if (s == 0) return x;
    if (s >= 64) return {0, x.hi >> (s - 64)};
    return {x.hi >> s, (x.lo >> s) | (x.hi << (64 - s))};
}

U128 ShiftLeft(U128 x, int s) {
    if (s == 0) return x;
    if (s >= 64) return {x.lo << (s - 64), 0};
    return {(x.hi << s) | (x.lo >> (64 - s)), x.lo << s};
}

// v * 2^e (plus something smaller than v's last bit when `sticky`) rounded
// to a 64-bit significand, ties to even. With `sticky` set, v must have more
// than 64 bits.
Extended Round64(U128 v, int e, bool sticky) {
    const int n = BitLength(v);
    if (n == 0) return {};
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

}  // namespace

Extended FromInt(std::uint32_t n) { return Round64({0, n}, 0, false); }

Extended Quotient(std::uint32_t a, std::uint32_t b) {
    // a * 2^96 / b keeps at least 66 quotient bits for the allowed ranges,
    // so the remainder only ever acts as a sticky bit.
    const U128 num = ShiftLeft({0, a}, 96);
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
    return Round64(quot, -96, rem != 0);
}

Extended Mul(Extended x, Extended y) {
    if (x.m == 0 || y.m == 0) return {};
    return Round64(Product(x.m, y.m), x.e + y.e, false);
}

Extended OneMinus(Extended x) {
    if (x.m == 0) return FromInt(1);
    // x = m * 2^-k with 63 <= k <= 124, so 1 - x = (2^k - m) * 2^-k exactly.
    const int k = -x.e;
    U128 one = ShiftLeft({0, 1}, k);
    U128 diff{one.hi - (one.lo < x.m ? 1u : 0u), one.lo - x.m};
    return Round64(diff, -k, false);
}

Extended FractionPart(Extended x, std::uint32_t& wholePart) {
    wholePart = 0;
    if (x.m == 0 || x.e <= -64) return x;
    const int s = -x.e;  // 32 < s < 64 for the values handed in
    wholePart = static_cast<std::uint32_t>(x.m >> s);
    return Round64({0, x.m & ((std::uint64_t{1} << s) - 1)}, x.e, false);
}

Extended StoreDouble(Extended x) {
    if (x.m == 0) return x;
    std::uint64_t top = x.m >> 11;
    const bool roundBit = (x.m >> 10) & 1u;
    const bool lower = (x.m & 0x3FFu) != 0;
    if (roundBit && (lower || (top & 1u))) ++top;
    if (top >> 53) return {std::uint64_t{1} << 63, x.e + 1};
    return {top << 11, x.e};
}

std::uint32_t RoundToInt(Extended x) {
    if (x.m == 0) return 0;
    const int s = -x.e;  // x < 2^32 means s > 32
    if (s > 64) return 0;  // below one half
    if (s == 64) return (x.m << 1) != 0 ? 1 : 0;  // in [1/2, 1): exactly 1/2 goes to 0
    const std::uint64_t whole = x.m >> s;
    const bool roundBit = (x.m >> (s - 1)) & 1u;
    const bool lower = (x.m & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
    return static_cast<std::uint32_t>(whole + ((roundBit && (lower || (whole & 1u))) ? 1 : 0));
}

double ToDouble(Extended x) { return std::ldexp(static_cast<double>(x.m), x.e); }

}  // namespace huevora::detail
