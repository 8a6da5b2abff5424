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

// Columns worked out by hand from the ramp's definition, exactly, in
// fractions: the knots (0, 0) (54, 22) (107, 52) (160, 88) (214, 128)
// (268, 167) (321, 203) (374, 233) (428, 255) have secants 11/27, 30/53,
// 36/53, 20/27, 13/18, 36/53, 30/53, 11/27; an end knot takes its secant as
// tangent and an inner knot the mean of its two:
//   m = 11/27, 1393/2862, 33/53, 1016/1431, 79/108, 1337/1908, 33/53,
//       1393/2862, 11/27.
// Fritsch-Carlson leaves them all alone: (m_k/s)^2 + (m_k+1/s)^2 is at most
// 2.43, well inside 9. Between knots (x0, y0) and (x1, y1), h = x1 - x0 and
// t = (x - x0) / h, the curve is
//   y0 + (y1 - y0)(3t^2 - 2t^3) + h (m0 (t^3 - 2t^2 + t) + m1 (t^3 - t^2)),
// at a midpoint (t = 1/2) simply (y0 + y1) / 2 + h (m0 - m1) / 8:
//   column  27: 11 + 54 (11/27 - 1393/2862) / 8      = 4437/424   = 10.46 -> 10
//   column 187: 108 + 54 (1016/1431 - 79/108) / 8    = 91461/848  = 107.85 -> 108
//   column 241: 295/2 + 54 (79/108 - 1337/1908) / 8  = 15657/106  = 147.71 -> 148
//   column 401: 244 + 54 (1393/2862 - 11/27) / 8     = 103683/424 = 244.54 -> 245
// and elsewhere, by the full formula:
//   column   1: t = 1/54,  63925/157464     =   0.41 ->   0
//   column  80: t = 26/53, 5331881/148877   =  35.81 ->  36
//   column 134: t = 27/53, 10386308/148877  =  69.76 ->  70
//   column 294: t = 26/53, 55136051/297754  = 185.17 -> 185
//   column 348: t = 27/53, 32631754/148877  = 219.19 -> 219
//   column 427: t = 53/54, 40089395/157464  = 254.59 -> 255
// None lies within 0.03 of a half, far beyond any rounding in doubles.
TEST(ChannelRampTest, ColumnsBetweenTheKnots)
{
    const struct {
        int column;
        int value;
    } cases[] = {
        {0, 0},     {1, 0},     {27, 10},   {54, 22},   {80, 36},   {134, 70},  {187, 108},
        {214, 128}, {241, 148}, {294, 185}, {348, 219}, {401, 245}, {427, 255}, {428, 255},
    };
    const auto ramp = ChannelRamp();
    for (const auto& c : cases)
        EXPECT_EQ(int(ramp[std::size_t(c.column)]), c.value) << "column " << c.column;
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
