// The portable 64x64-bit product is what a compiler without a 128-bit type
// runs; here it is checked against the built-in one on values that exercise
// every carry between the partial products.
#include <gtest/gtest.h>

#include <cstdint>

#include "extended.h"

namespace huevora::detail {
namespace {

TEST(ExtendedTest, PortableProductMatchesBuiltInProduct)
{
#if defined(__SIZEOF_INT128__)
    const std::uint64_t edges[] = {0,
                                   1,
                                   2,
                                   0xFFFFFFFFu,
                                   0x100000000u,
                                   0x8000000000000000u,
                                   0xFFFFFFFFFFFFFFFFu,
                                   0xFFFFFFFF00000001u,
                                   0xCCCCCCCCCCCCCCCDu};
    std::uint64_t x = 0x9E3779B97F4A7C15u;
    for (int k = 0; k < 100000; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const std::uint64_t a = k < 81 ? edges[k / 9] : x;
        const std::uint64_t b = k < 81 ? edges[k % 9] : x * 0xD1B54A32D192ED03u;
        const wide::U128 want = wide::Product(a, b), got = wide::ProductPortable(a, b);
        ASSERT_EQ(got.hi, want.hi) << a << " * " << b;
        ASSERT_EQ(got.lo, want.lo) << a << " * " << b;
    }
#else
    GTEST_SKIP() << "no built-in 128-bit type to compare with";
#endif
}

}  // namespace
}  // namespace huevora::detail
