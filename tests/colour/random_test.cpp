// The random primary: a seed in, the colour the random button shows out.
#include <gtest/gtest.h>

#include "gtest_support.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>

#include "huevora/colour.h"

namespace huevora {
namespace {

using huevora::test::PrintTo;

struct DrawCase {
    const char* name;
    std::uint32_t seed;
    TRGBColor primary;
};

class RandomPrimaryTest : public testing::TestWithParam<DrawCase> {};

TEST_P(RandomPrimaryTest, DrawsBlueRedGreen)
{
    EXPECT_EQ(RandomPrimary(GetParam().seed), GetParam().primary);
}

// Each step is seed := seed * 134775813 + 1 (mod 2^32), then 255 * seed div 2^32.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPrimaryTest,
                         testing::Values(
                             // 0 -> 1: blue 255 div 2^32 = 0; 1 -> 134775814: red 34367832570 div
                             // 2^32 = 8; -> 3698175007: green 943034626785 div 2^32 = 219.
                             DrawCase{"Midnight", 0, {8, 219, 0}},
                             // 1000 -> 1631826825: blue 96; -> 3006080430: red 178;
                             // -> 1690268775: green 100.
                             DrawCase{"OneSecondAfterMidnight", 1000, {178, 100, 96}},
                             // The first step lands on 2^32 - 1: 255 * (2^32 - 1) div 2^32 = 254,
                             // the largest draw there is.
                             DrawCase{"LargestDrawIs254", 1298181734, {246, 51, 254}},
                             // The largest seed the tool accepts: 4294967295 -> 4160191484 (246),
                             // -> 866343917 (51), -> 2231304098 (132).
                             DrawCase{"LargestSeed", 4294967295u, {51, 132, 246}}),
                         huevora::test::RowName{});

TEST(LinearCongruentialTest, AdvancesTheSeedBeforeEachDraw)
{
    LinearCongruential generator(0);
    EXPECT_EQ(generator.Next(255), 0);
    EXPECT_EQ(generator.Seed(), 1u);
    EXPECT_EQ(generator.Next(255), 8);
    EXPECT_EQ(generator.Seed(), 134775814u);
    // The same seed scaled to another range.
    EXPECT_EQ(LinearCongruential(1000).Next(1u << 31), 815913412);
}

// Against the C library's UTC time of day, in whole seconds: the
// milliseconds lie between the seconds read just before and just after.
TEST(MillisecondsSinceMidnightUtcTest, IsTheUtcTimeOfDayInMilliseconds)
{
    const auto secondOfDay = [] {
        const std::time_t now =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        return std::uint32_t(utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec);
    };
    const std::uint32_t before = secondOfDay();
    const std::uint32_t ms = MillisecondsSinceMidnightUtc();
    const std::uint32_t after = secondOfDay();
    if (after < before)
        GTEST_SKIP() << "midnight passed during the test";
    EXPECT_GE(ms / 1000, before);
    EXPECT_LE(ms / 1000, after);
}

}  // namespace
}  // namespace huevora
