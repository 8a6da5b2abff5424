// The random primary of the "Create random color" button (and of
// huevora-scheme --random).
#pragma once

#include "huevora/model.h"

#include <cstdint>

namespace huevora {

// A 32-bit linear congruential generator: each draw first advances the seed,
// seed := seed * 134775813 + 1 (mod 2^32), then scales it into the range.
// Both front ends draw from this one generator, so a seed gives the same
// colour in the window and on the command line.
class LinearCongruential {
public:
    explicit LinearCongruential(std::uint32_t seed) : seed_(seed) {}

    // Advances the seed, then returns (range * seed) div 2^32: 0..range-1
    // (range 1..2^31).
    int Next(std::uint32_t range)
    {
        seed_ = seed_ * 134775813u + 1u;  // wraps modulo 2^32
        return static_cast<int>((static_cast<std::uint64_t>(range) * seed_) >> 32);
    }

    std::uint32_t Seed() const { return seed_; }

private:
    std::uint32_t seed_;
};

// Milliseconds since the last midnight, universal time (0..86399999): the
// seed of a press of the random button. The one routine of the library that
// reads the clock.
std::uint32_t MillisecondsSinceMidnightUtc();

// The primary drawn from a fresh generator seeded with `seed`: three draws
// of 0..254 in the order blue, red, green (255 itself never comes up).
TRGBColor RandomPrimary(std::uint32_t seed);

}  // namespace huevora
