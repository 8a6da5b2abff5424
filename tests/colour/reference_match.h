// How a colour read or mapped by the program is held to colorjs.io's: the
// two compute in doubles with matrices that differ in their last digits, so
// an 8-bit channel may differ by one, but only where the reference's
// 255 v lies within 0.05 of a rounding half-way point.
#pragma once

#include <cmath>
#include <string>

#include "huevora/model.h"

namespace huevora::test {

// An empty text when `got` matches the reference channels (0..1 each, before
// any clamping); otherwise what differs.
inline std::string MismatchWithReference(TColor got, const double (&reference)[3])
{
    const int channels[3] = {RedOf(got), GreenOf(got), BlueOf(got)};
    std::string what;
    for (int k = 0; k < 3; ++k) {
        const double scaled = 255 * std::fmin(1.0, std::fmax(0.0, reference[k]));
        const double nearest = std::nearbyint(scaled);
        const double fromHalf = std::fabs(scaled - std::floor(scaled) - 0.5);
        const double off = std::fabs(channels[k] - nearest);
        if (off == 0 || (off == 1 && fromHalf < 0.05 && std::fabs(channels[k] - scaled) < 0.55))
            continue;
        what += "channel " + std::to_string(k) + " is " + std::to_string(channels[k]) +
                ", the reference's 255 v " + std::to_string(scaled) + "; ";
    }
    return what;
}

}  // namespace huevora::test
