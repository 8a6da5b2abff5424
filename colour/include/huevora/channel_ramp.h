// The ramp drawn under each slider, and the curve it is made of.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace huevora {

// Piecewise cubic Hermite curve through the given knots whose tangents are
// limited the Fritsch-Carlson way, so that it never overshoots: between two
// equal values it stays flat, and over rising data it never falls. (A plain
// cubic spline would bulge past a plateau.)
class MonotoneCubic {
public:
    struct Knot {
        double X;
        double Y;
    };

    // knots: at least two, X strictly increasing; throws
    // std::invalid_argument otherwise. The knots are copied.
    explicit MonotoneCubic(std::span<const Knot> knots);

    // The curve at x; left of the first knot and right of the last it holds
    // that knot's Y. Passes through every knot exactly.
    double operator()(double x) const;

private:
    std::vector<Knot> knots_;
    std::vector<double> tangents_;
};

// Width in pixels of the strip drawn under each slider.
inline constexpr int kChannelStripWidth = 429;

// Columns and channel values the strip passes through exactly: black at the
// left column, the full channel at the right, slow at both ends.
inline constexpr std::array<MonotoneCubic::Knot, 9> kChannelRampKnots{{
    {0, 0},
    {54, 22},
    {107, 52},
    {160, 88},
    {214, 128},
    {268, 167},
    {321, 203},
    {374, 233},
    {428, 255},
}};

// Channel value 0..255 of every column of a strip, left to right: the curve
// through kChannelRampKnots, rounded (halves away from zero) and never
// falling from one column to the next.
std::array<std::uint8_t, kChannelStripWidth> ChannelRamp();

}  // namespace huevora
