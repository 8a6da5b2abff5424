// Whole-domain checks. Each compares the library with a second, independent
// formulation (exact integer arithmetic, or the same steps in x87 long
// double where the host has it), and a digest pins every output so that a
// build for another CPU must reproduce the same bits.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "exact.h"
#include "exact_hsv.h"
#include "huevora/colour.h"
#include "reference.h"
#include "whole.h"

namespace huevora {
namespace {

using test::ExactHsv;
using test::RoundDiv;

// Runs all 256 x 256 x 256 = 16,777,216 whole-number RGB triples through RgbToHsv and compares
// with plain ==, no tolerance: ExactHsv must give the same double in H, S and V.
TEST(WholeDomainTest, RgbToHsvMatchesExactRationalArithmetic)
{
    int mismatches = 0;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                const THSVColor want = ExactHsv(r, g, b);
                const THSVColor got = RgbToHsv({double(r), double(g), double(b)});
                // The && order matters: the counter rises only on a mismatch, and goes on rising
                // after the fifth, so the final check shows the full count while the log keeps
                // five examples. ADD_FAILURE does not leave the test, so the loops run to the end.
                if (!(got == want) && ++mismatches <= 5) {
                    ADD_FAILURE() << "(" << r << ", " << g << ", " << b << "): got (" << got.H
                                  << ", " << got.S << ", " << got.V << ") want (" << want.H << ", "
                                  << want.S << ", " << want.V << ")";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The conversion exactly as an x87 program computes it: every operation in
// 80-bit registers, every named quantity stored as a double.
TRGBColor HsvToRgbX87(int H, int S, int V)
{
    // Greys take a path of their own, one multiplication by 2.55 instead of a division by 100 and
    // a multiplication by 255. The two can round differently: at V = 50 the product lies at or
    // right beside the half-way point 127.5, where the last bit decides between 127 and 128.
    if (S == 0) {
        const double g = static_cast<double>(std::nearbyint(static_cast<long double>(V) * 2.55L));
        return {g, g, g};
    }
    // Folds the end of the hue circle onto its start. Left at 360, i would be 6 with f = 0 and
    // fall into the default case: S = V = 100 would give (255, 0, 255) instead of red, (255, 0,
    // 0).
    if (H == 360)
        H = 0;
    // Each quotient is rounded twice, first to 80-bit and then to double by the cast. Dropping a
    // cast or the L suffix changes which bits reach the later steps.
    const double s = static_cast<double>(S / 100.0L);
    const double v = static_cast<double>(V / 100.0L);
    const double h = static_cast<double>(H / 60.0L);
    // The cast truncates, giving the sixth of the circle, 0 to 5, and f how far into it the hue
    // lies. H = 210 gives h = 3.5, i = 3, f = 0.5.
    const int i = static_cast<int>(h);
    const double f = static_cast<double>(h - static_cast<long double>(i));
    const double p = static_cast<double>((1.0L - s) * v);
    // The cast on s keeps s * f in extended precision. As a product of two doubles it could be
    // rounded to double before the subtraction.
    const double q = static_cast<double>((1.0L - static_cast<long double>(s) * f) * v);
    // p is the lowest channel, q falls and t rises as f grows. For H = 20, S = V = 100: i = 0, f
    // is about 1/3, p = 0 and t is about 1/3, so the result is (255, 85, 0).
    const double t = static_cast<double>((1.0L - (1.0L - f) * s) * v);
    double r, g, b;
    // In each sixth one channel holds v, one holds p, and the third moves: t in the even sixths, q
    // in the odd ones.
    switch (i) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    // Stands for i = 5, hues 300 to 359, and as the default it also leaves r, g and b assigned on
    // every path.
    default:
        r = v;
        g = p;
        b = q;
        break;
    }
    // Scales in extended precision and rounds once to a whole number. nearbyint follows the
    // current rounding mode, by default ties to even, so exactly 0.5 gives 127.5 and then 128.
    const auto ch = [](double x) {
        return static_cast<double>(std::nearbyint(static_cast<long double>(x) * 255.0L));
    };
    return {ch(r), ch(g), ch(b)};
}
#endif

// Covers every whole H from 0 to 360 with S and V from 0 to 100, 361 x 101 x 101 = 3,682,561
// triples. H = 360 is included on purpose, as it must be folded to 0. The guard has to match the
// one around HsvToRgbX87, which exists only under it.
TEST(WholeDomainTest, HsvToRgbMatchesX87ExtendedPrecision)
{
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    int mismatches = 0;
    for (int h = 0; h <= 360; ++h) {
        for (int s = 0; s <= 100; ++s) {
            for (int v = 0; v <= 100; ++v) {
                const TRGBColor want = HsvToRgbX87(h, s, v);
                const TRGBColor got = HsvToRgb({double(h), double(s), double(v)});
                if (!(got == want) && ++mismatches <= 5) {
                    ADD_FAILURE() << "(" << h << ", " << s << ", " << v << "): got (" << got.R
                                  << ", " << got.G << ", " << got.B << ") want (" << want.R << ", "
                                  << want.G << ", " << want.B << ")";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
#else
    // Reports the test as skipped, so that a host which compared nothing does not show a pass.
    GTEST_SKIP() << "no x87 long double on this host; the digest test pins the results instead";
#endif
}

// The division by a table of reciprocals over every numerator and divisor
// it is promised for.
TEST(WholeDomainTest, ReciprocalDivisionRoundsExactly)
{
    int mismatches = 0;
    // Divisors start at 1, since a quotient by 0 has no value to compare. With numerators up to
    // 131,071 this makes 255 x 131,072 pairs.
    for (int d = 1; d < 256; ++d) {
        for (int n = 0; n < (1 << 17); ++n) {
            const int got = int(detail::RoundDivSmall(std::uint32_t(n), std::uint32_t(d)));
            if (got != RoundDiv(n, d) && ++mismatches <= 5) {
                ADD_FAILURE() << n << " / " << d << ": got " << got << " want " << RoundDiv(n, d);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The shipped conversions decide most results in whole numbers and fall back
// to the reference formulations only near half-way points; these prove the
// combination against the references on every host, x87 or not.
TEST(WholeDomainTest, HsvToRgbMatchesTheExtendedEmulation)
{
    int mismatches = 0;
    for (int h = 0; h <= 360; ++h) {
        for (int s = 0; s <= 100; ++s) {
            for (int v = 0; v <= 100; ++v) {
                const THSVColor hsv{double(h), double(s), double(v)};
                const TRGBColor want = detail::HsvToRgbExtended(hsv);
                const TRGBColor got = HsvToRgb(hsv);
                if (!(got == want) && ++mismatches <= 5) {
                    ADD_FAILURE() << "(" << h << ", " << s << ", " << v << "): got (" << got.R
                                  << ", " << got.G << ", " << got.B << ") want (" << want.R << ", "
                                  << want.G << ", " << want.B << ")";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(WholeDomainTest, ComputeSwatchesMatchesTheRuleOnDoubles)
{
    int mismatches = 0;
    for (int h = 0; h <= 360; ++h) {
        for (int s = 0; s <= 100; ++s) {
            for (int v = 0; v <= 100; ++v) {
                const THSVColor hsv{double(h), double(s), double(v)};
                const auto want = detail::ComputeSwatchesDouble(hsv);
                const auto got = ComputeSwatches(hsv);
                // Each swatch is compared and counted by itself, so one HSV triple can add several
                // mismatches. The message prints k + 2 because the primary is the first colour of
                // the row and got[0] the second.
                for (std::size_t k = 0; k < got.size(); ++k) {
                    if (!(got[k] == want[k]) && ++mismatches <= 5) {
                        ADD_FAILURE() << "(" << h << ", " << s << ", " << v << ") swatch " << k + 2
                                      << ": got (" << got[k].R << ", " << got[k].G << ", "
                                      << got[k].B << ") want (" << want[k].R << ", " << want[k].G
                                      << ", " << want[k].B << ")";
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The whole-number form inside SchemeColors against RgbToHsv.
TEST(WholeDomainTest, RgbToHsvOnWholeNumbersMatchesDoublePrecision)
{
    int mismatches = 0;
    for (int c = 0; c < (1 << 24); ++c) {
        // Unpacks the counter into three channels: 0x336699 gives 51, 102 and 153. Red needs no
        // mask, as c stays below 1 << 24.
        const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        const THSVColor want = RgbToHsv({double(r), double(g), double(b)});
        const detail::WholeHsv hsv = detail::RgbToHsvWhole(r, g, b);
        const THSVColor got{double(hsv.h), double(hsv.s), double(hsv.v)};
        if (!(got == want) && ++mismatches <= 5) {
            ADD_FAILURE() << "(" << r << ", " << g << ", " << b << "): got (" << got.H << ", "
                          << got.S << ", " << got.V << ") want (" << want.H << ", " << want.S
                          << ", " << want.V << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The row as colour values equals the row through doubles for every primary.
TEST(WholeDomainTest, SchemeColorsMatchTheRowThroughDoubles)
{
    int mismatches = 0;
    for (int c = 0; c < (1 << 24); ++c) {
        // Reads the channels through the accessors instead of shifting c, so the test does not
        // depend on the byte order inside a TColor.
        const TRGBColor primary{double(RedOf(TColor(c))), double(GreenOf(TColor(c))),
                                double(BlueOf(TColor(c)))};
        const auto swatches = ComputeSwatches(RgbToHsv(primary));
        // The first entry is the colour itself, not a converted one: SchemeColors must hand the
        // primary back unchanged, followed by the five swatches in order.
        const std::array<TColor, 6> want{TColor(c),
                                         RgbToColor(swatches[0]),
                                         RgbToColor(swatches[1]),
                                         RgbToColor(swatches[2]),
                                         RgbToColor(swatches[3]),
                                         RgbToColor(swatches[4])};
        const auto got = SchemeColors(primary);
        if (got != want && ++mismatches <= 5) {
            ADD_FAILURE() << "primary " << std::hex << c << ": got " << got[1] << " " << got[2]
                          << " " << got[3] << " " << got[4] << " " << got[5] << " want " << want[1]
                          << " " << want[2] << " " << want[3] << " " << want[4] << " " << want[5];
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A running hash in which order counts: the same values added in another order give another
// digest. The multiplication wraps modulo 2^64, which is well defined for unsigned types.
struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325u;
    void Add(double channel)
    {
        // Takes the channel as one whole number rather than byte by byte, as a hue up to 360 does
        // not fit in a byte. The cast drops a fraction, so callers pass non-negative whole values.
        hash ^= static_cast<std::uint64_t>(channel);
        hash *= 0x100000001b3u;
    }
    void Add(const TRGBColor& c)
    {
        Add(c.R);
        Add(c.G);
        Add(c.B);
    }
};

// Digests of every output over the whole input domain. They were taken on
// x86-64, where the two tests above prove the outputs; any other host must
// reproduce them to the bit.
TEST(WholeDomainTest, OutputsHaveTheRecordedDigests)
{
    Fnv1a hsvToRgb, swatches;
    for (int h = 0; h <= 360; ++h) {
        for (int s = 0; s <= 100; ++s) {
            for (int v = 0; v <= 100; ++v) {
                hsvToRgb.Add(HsvToRgb({double(h), double(s), double(v)}));
                // The sum is the running number of the triple, with 10201 = 101 x 101, so every
                // seventh triple is hashed. The count runs on across rows: after v = 98 at s = 0
                // comes s = 1, v = 4, number 105.
                if ((h * 10201 + s * 101 + v) % 7 == 0) {
                    for (const TRGBColor& c : ComputeSwatches({double(h), double(s), double(v)}))
                        swatches.Add(c);
                }
            }
        }
    }
    Fnv1a rgbToHsv;
    // The step of 3 does not divide 256, so the blue values shift from one green to the next:
    // after 255 comes 258, green 1 and blue 2. The last value hashed is 0xFFFFFF.
    for (int c = 0; c < (1 << 24); c += 3) {
        const THSVColor hsv =
            RgbToHsv({double(c >> 16), double((c >> 8) & 0xFF), double(c & 0xFF)});
        rgbToHsv.Add(hsv.H);
        rgbToHsv.Add(hsv.S);
        rgbToHsv.Add(hsv.V);
    }
    // These values belong to this exact sequence of Add calls. Changing a loop's order, a step or
    // the channel order changes them even when the conversions stay the same.
    EXPECT_EQ(hsvToRgb.hash, 0x631b161001e11128u);
    EXPECT_EQ(swatches.hash, 0xf3a2e4f5987765d5u);
    EXPECT_EQ(rgbToHsv.hash, 0x2dbcf6eecb0a8a35u);
}

}  // namespace
}  // namespace huevora
