// Order statistics of the benchmarks' samples.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Quantile q of the values, interpolated between the two nearest ranks: 0.5
// is the median (the mean of the middle two for an even count).
inline double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, values.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * fraction;
}
