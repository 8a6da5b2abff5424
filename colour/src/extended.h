// Just enough of 80-bit extended-precision arithmetic (64-bit significand,
// round to nearest, ties to even) to reproduce the chromatic branch of
// HsvToRgb on any host. Values are non-negative and small (below 2^16), so a
// significand and an exponent are all a number needs; products and
// differences are formed exactly in 128 bits before they are rounded.
#pragma once

#include <cstdint>

namespace huevora::detail {

// m * 2^e with m either 0 or normalised to have bit 63 set.
struct Extended {
    std::uint64_t m = 0;
    int e = 0;
};

// a / b, exact quotient rounded once to a 64-bit significand.
// a: 0..2^20, b: 1..2^31.
Extended Quotient(std::uint32_t a, std::uint32_t b);

// The whole number n (0..2^32) exactly.
Extended FromInt(std::uint32_t n);

// x * y rounded to a 64-bit significand.
Extended Mul(Extended x, Extended y);

// 1 - x rounded to a 64-bit significand. x: 0..1 and at least 2^-60 when
// not zero.
Extended OneMinus(Extended x);

// x - n exactly, where n is the whole part of x (the "fraction" step).
Extended FractionPart(Extended x, std::uint32_t& wholePart);

// x rounded to a 53-bit significand: what storing it in a double does.
// The result is still an Extended (its low 11 bits are zero).
Extended StoreDouble(Extended x);

// x rounded to the nearest whole number, halves to even. x below 2^32.
std::uint32_t RoundToInt(Extended x);

// The IEEE double with exactly the value of x (x must be representable).
double ToDouble(Extended x);

}  // namespace huevora::detail
