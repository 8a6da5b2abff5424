#include "huevora/random.h"

#include <chrono>

namespace huevora {

std::uint32_t MillisecondsSinceMidnightUtc()
{
    using namespace std::chrono;
    // system_clock counts Unix time, which has no leap seconds, so every day
    // is exactly 86400000 ms long and the remainder is the time of day.
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto ms = sinceEpoch.count() % (24LL * 60 * 60 * 1000);
    return static_cast<std::uint32_t>(ms < 0 ? ms + 24LL * 60 * 60 * 1000 : ms);
}

TRGBColor RandomPrimary(std::uint32_t seed)
{
    LinearCongruential generator(seed);
    // The order of the draws is part of the result: the same seed gives a
    // different colour if the channels are drawn in another order.
    TRGBColor rgb;
    rgb.B = generator.Next(255);
    rgb.R = generator.Next(255);
    rgb.G = generator.Next(255);
    return rgb;
}

}  // namespace huevora
