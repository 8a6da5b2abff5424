// The S-shaped ramp under each slider: black at the left column, the full
// channel at the right, slow at both ends. Pure arithmetic, no Qt.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace huevora {

// Piecewise cubic Hermite curve through the given knots whose tangents are
// limited the Fritsch-Carlson way, so that it never overshoots: between two
// equal values it stays flat, and over rising data it never falls.
class MonotoneCubic {
public:
    struct Knot {
        double X;
        double Y;
    };

    // knots: at least two, X strictly increasing.
    explicit MonotoneCubic(std::span<const Knot> knots);

    // The curve at x; outside the knots it holds the end value.
    double operator()(double x) const;

private:
    std::vector<Knot> FKnots;
    std::vector<double> FTangents;
};

inline constexpr int kChannelStripWidth = 429;

// Columns and channel values the strip passes through exactly.
inline constexpr std::array<MonotoneCubic::Knot, 9> kChannelRampKnots{{
    {0, 0}, {54, 22}, {107, 52}, {160, 88}, {214, 128},
    {268, 167}, {321, 203}, {374, 233}, {428, 255},
}};

// Channel value 0..255 of every column of a strip, left to right.
std::array<std::uint8_t, kChannelStripWidth> ChannelRamp();

}  // namespace huevora
