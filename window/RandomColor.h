// The random-colour button's generator: a 32-bit linear congruential
// generator re-seeded from the clock on every press.
#pragma once

#include <cstdint>

namespace huevora {

class LinearCongruential {
public:
    explicit LinearCongruential(std::uint32_t seed) : FSeed(seed) {}

    // Advances the seed, then scales it into 0..range-1 (range 1..2^31).
    int Next(std::uint32_t range)
    {
        FSeed = FSeed * 134775813u + 1u;  // wraps modulo 2^32
        return static_cast<int>((static_cast<std::uint64_t>(range) * FSeed) >> 32);
    }

    std::uint32_t Seed() const { return FSeed; }

private:
    std::uint32_t FSeed;
};

// Milliseconds since the last midnight, universal time (0..86399999).
std::uint32_t MillisecondsSinceMidnightUtc();

}  // namespace huevora
