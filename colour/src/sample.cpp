#include "huevora/sample.h"

#include "light.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace huevora {

namespace {

// The last channel value on the curve's straight part (10 / 255 <= 0.04045 <
// 11 / 255).
constexpr int kLastStraight = 10;

// Round(total / count) in whole numbers, halves to even.
int RoundedQuotient(int total, int count)
{
    const int quotient = total / count;
    const int twice = 2 * (total % count);
    if (twice > count || (twice == count && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

}  // namespace

std::optional<TColor> MeanInLinearLight(std::span<const TColor> pixels)
{
    if (pixels.empty())
        return std::nullopt;
    const int count = static_cast<int>(pixels.size());
    std::array<int, 3> channels{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto channel = [k](TColor pixel) {
            return k == 0 ? RedOf(pixel) : k == 1 ? GreenOf(pixel) : BlueOf(pixel);
        };
        int total = 0;
        int largest = 0;
        double linear = 0;
        for (const TColor pixel : pixels) {
            const int value = channel(pixel);
            total += value;
            largest = std::max(largest, value);
            linear += detail::LinearOfChannel(value);
        }
        if (largest <= kLastStraight) {
            // All on the straight part, and so is their mean (at most
            // 10 / 255 / 12.92 < 0.0031308): decoding and encoding cancel and
            // the mean is total / count exactly. Half-way means occur here
            // (3 and 10 -> 6.5), and rounding them in floating point would
            // go either way.
            channels[k] = RoundedQuotient(total, count);
            continue;
        }
        const double encoded = std::clamp(detail::EncodedOfLinear(linear / count), 0.0, 1.0);
        channels[k] = static_cast<int>(Round(encoded * 255));
    }
    return ColorOfChannels(channels[0], channels[1], channels[2]);
}

}  // namespace huevora
