#include "RandomColor.h"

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

}  // namespace huevora
