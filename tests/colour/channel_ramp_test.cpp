// The S-shaped ramp drawn under each slider, and the curve it is made of.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

using test::PrintTo;

// The strip passes through every knot it was drawn to, exactly, and spans
// the strip from its first column to its last.
TEST(ChannelRampTest, PassesThroughEveryKnot)
{
    const auto ramp = ChannelRamp();
    for (const MonotoneCubic::Knot& knot : kChannelRampKnots)
        EXPECT_EQ(double(ramp[std::size_t(knot.X)]), knot.Y) << "column " << knot.X;
    EXPECT_EQ(kChannelRampKnots.front().X, 0);
    EXPECT_EQ(kChannelRampKnots.back().X, kChannelStripWidth - 1);
}

TEST(ChannelRampTest, NeverFallsAndIsSlowAtBothEnds)
{
    const auto ramp = ChannelRamp();
    for (std::size_t x = 1; x < ramp.size(); ++x)
        ASSERT_GE(ramp[x], ramp[x - 1]) << "falls at column " << x;
    // Slow at both ends: the first and last quarter of the width cover less
    // of the range than a straight line would.
    EXPECT_LT(ramp[107], 64);
    EXPECT_GT(ramp[321], 191);
}

// The reason for Fritsch-Carlson rather than a plain cubic spline: no
// overshoot next to a plateau.
TEST(MonotoneCubicTest, StaysFlatBetweenEqualValues)
{
    const std::vector<MonotoneCubic::Knot> knots{{0, 0}, {10, 0}, {20, 100}, {30, 100}, {40, 101}};
    const MonotoneCubic curve(knots);
    double previous = curve(0);
    for (double x = 0; x <= 40; x += 0.25) {
        const double y = curve(x);
        ASSERT_GE(y, previous) << "falls at x=" << x;
        if (x <= 10) {
            ASSERT_EQ(y, 0.0) << "x=" << x;
        }
        if (x >= 20 && x <= 30) {
            ASSERT_EQ(y, 100.0) << "x=" << x;
        }
        ASSERT_LE(y, 101) << "x=" << x;
        previous = y;
    }
    EXPECT_EQ(curve(-5), 0.0);
    EXPECT_EQ(curve(50), 101.0);
}

TEST(MonotoneCubicTest, RejectsKnotsOutOfOrderOrTooFew)
{
    const std::vector<MonotoneCubic::Knot> backwards{{0, 0}, {10, 5}, {10, 6}};
    EXPECT_THROW(MonotoneCubic{backwards}, std::invalid_argument);
    const std::vector<MonotoneCubic::Knot> single{{0, 0}};
    EXPECT_THROW(MonotoneCubic{single}, std::invalid_argument);
}

}  // namespace
}  // namespace huevora
