// The CSS colour reader: colours colorjs.io reads and maps
// (tests/colour/css_read_reference.mjs), a hand-worked table of clamping,
// rounding and case, the complaints, and the round trip of every colour
// through every notation the program prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "huevora/colour.h"
#include "reference_match.h"

namespace huevora {
namespace {

std::string Hex(const CssReadResult& result)
{
    return result ? ColorToHtml(result.color) : "error: " + ComplaintText(*result.error);
}

TEST(CssReadTest, MatchesColorjsOverTheReferenceTable)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/css_read.txt");
    ASSERT_TRUE(in) << "cannot read css_read.txt";
    int cases = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::istringstream fields(line.substr(0, tab));
        double want[3];
        ASSERT_TRUE(fields >> want[0] >> want[1] >> want[2]) << line;
        const std::string text = line.substr(tab + 1);
        ++cases;
        const CssReadResult got = ReadCssColor(text);
        ASSERT_TRUE(got) << text << ": " << Hex(got);
        EXPECT_EQ(test::MismatchWithReference(got.color, want), "") << text << " gave " << Hex(got);
    }
    EXPECT_GT(cases, 70);
}

struct Good {
    const char* text;
    const char* hex;
};

// Worked by hand: CSS clamps rgb(), hsl() and hwb() values (colorjs.io does
// not), rounds halves to even, and reads names, units and keywords in any
// case.
TEST(CssReadTest, ReadsHandWorkedColours)
{
    const Good cases[] = {
        {"rgb(12.5, 0, 0)", "#0C0000"},      // 12.5 -> 12, the even one
        {"rgb(13.5 0 0)", "#0E0000"},        // 13.5 -> 14
        {"rgb(50% 0% 100%)", "#8000FF"},     // 127.5 -> 128
        {"rgb(300 -5 0)", "#FF0000"},        // clamped to 0..255
        {"rgb(1e999 -1e999 0)", "#FF0000"},  // beyond a double: clamped
        {"rgb(1e-999 0 0)", "#000000"},      // below a double: 0
        {"rgb(120%, -10%, 0%)", "#FF0000"},
        {"hsl(120 150% 50%)", "#00FF00"},  // saturation clamped to 100%
        {"hsl(0 50% 120%)", "#FFFFFF"},    // lightness clamped to 100%
        {"hsl(0, -10%, 50%)", "#808080"},  // saturation clamped to 0
        {"hsl(0, 100%, 25%)", "#800000"},  // 127.5 -> 128
        {"HSL(30DEG 100% 50%)", "#FF8000"},
        {"hsl(400grad 100% 50%)", "#FF0000"},  // 400 grad is a full turn
        {"hwb(0 60% 60%)", "#808080"},         // w + b > 1: grey w / (w + b)
        {"hwb(0 -10% 120%)", "#000000"},       // clamped, then grey 0
        {"hwb(120 0% 150%)", "#000000"},
        {"lab(150 0 0)", "#FFFFFF"},  // L clamped to 100
        {"lab(-10 0 0)", "#000000"},
        {"lch(50 -10 30)", "#777777"},     // chroma clamped to 0
        {"oklch(120% 0.1 0)", "#FFFFFF"},  // L clamped to 1
        {"oklch(50% -0.1 0)", "#636363"},
        {"oklab(-1 0 0)", "#000000"},
        {"rgb(255 0 0 / 2)", "#FF0000"},  // alpha clamped to 1
        {"rgb(255 0 0 / 150%)", "#FF0000"},
        {"rgba(255, 0, 0, 1)", "#FF0000"},
        {"hsla(0, 100%, 50%, 100%)", "#FF0000"},
        {"COLOR(SRGB 1 1 1 / 1)", "#FFFFFF"},
        {"Color(Display-P3 0 0 0)", "#000000"},
        {"rgb(NONE 0 0)", "#000000"},
        {"WhiteSmoke", "#F5F5F5"},
        {"rgb(\t1\n2\r3 )", "#010203"},
        {"rgb(1 2 3/1)", "#010203"},
        // The codes typed today.
        {"FF5500", "#FF5500"},
        {"F50", "#FF5500"},
        {"x336699", "#336699"},
        {"#fff", "#FFFFFF"},
    };
    for (const Good& c : cases)
        EXPECT_EQ(Hex(ReadCssColor(c.text)), c.hex) << c.text;
}

struct Bad {
    const char* text;
    const char* message;
};

TEST(CssReadTest, RefusesBadTextsWithOneClearMessage)
{
    const Bad cases[] = {
        {"hsl(120 x 50%)", "hsl(): saturation 'x' is not a number"},
        {"rgb(1 2)", "rgb(): 2 values where 3 are needed; an alpha goes after a slash"},
        {"rgb(1 2 3 4)", "rgb(): 4 values where 3 are needed; an alpha goes after a slash"},
        {"rgb(1, 2)", "rgb(): 2 values where 3 or 4 are needed"},
        {"rgb(1 2 3", "rgb(): 'rgb(1 2 3' does not end with its closing parenthesis"},
        {"rgb(1, 2, 3,)", "rgb(): a comma stands where a value should"},
        {"rgb(1,,2, 3)", "rgb(): a comma stands where a value should"},
        {"rgb(255, 50%, 0)",
         "rgb(): the comma form takes three numbers or three percentages, not a mix"},
        {"rgb(0, none, 0)", "rgb(): green 'none' is not taken in the comma form"},
        {"rgb(1, 2, 3 / 1)",
         "rgb(): the comma form takes its alpha after a fourth comma, not after '/'"},
        {"rgb(1 2 3 / 1 / 1)", "rgb(): only one '/' may come before the alpha"},
        {"rgb(1 2 3 /)", "rgb(): '/' must be followed by exactly one alpha value"},
        {"rgb(10px 0 0)", "rgb(): red '10px' has a unit CSS does not give it"},
        {"rgb(1deg 0 0)", "rgb(): red '1deg' is not a number or a percentage"},
        {"rgb(1. 0 0)", "rgb(): red '1.' is not a number"},
        {"rgb(calc(1) 0 0)",
         "rgb(): 'rgb(calc(1) 0 0)' holds a parenthesis inside; calc() and other functions are not "
         "read"},
        {"hsl(120, 50, 50%)",
         "hsl(): saturation '50' is not a percentage, as the comma form needs"},
        {"hsl(50% 50% 50%)", "hsl(): hue '50%' is not a number or an angle"},
        {"hwb(10, 20%, 30%)", "hwb(): values are separated by blanks, not commas"},
        {"LAB(50%, 0, 0)", "lab(): values are separated by blanks, not commas"},
        {"oklch(0.5 0.1 1e)", "oklch(): hue '1e' has a unit CSS does not give it"},
        {"color(rec2020 1 0 0)", "color(): color space 'rec2020' is neither srgb nor display-p3"},
        {"color(srgb 1 0)", "color(): 2 values where 3 are needed; an alpha goes after a slash"},
        {"rgb(1 2 3 / 0.5)", "rgb(): alpha '0.5' is below 1: Huevora has no transparency"},
        {"rgba(255, 0, 0, 0)", "rgba(): alpha '0' is below 1: Huevora has no transparency"},
        {"hsl(0 0% 0% / 99.9%)", "hsl(): alpha '99.9%' is below 1: Huevora has no transparency"},
        {"rgb(1 2 3 / none)", "rgb(): alpha 'none' leaves the transparency open: Huevora has none"},
        {"rgb(1 2 3 / x)", "rgb(): alpha 'x' is not a number or a percentage"},
        {"transparent", "'transparent' is no color: Huevora has no transparency"},
        {"currentColor", "'currentColor' names no color outside a style sheet"},
        {"#F008", "'#F008' has an alpha below F: Huevora has no transparency"},
        {"#FF0000FE", "'#FF0000FE' has an alpha below FF: Huevora has no transparency"},
        {"#GGGG", "'#GGGG' is not a valid HTML hex color code"},
        {"foo(1 2 3)", "'foo' is not a CSS color function"},
        // Anything else gets the typed code's complaints.
        {"red, please", "'red, please' is not a valid HTML hex color code"},
        {"rebeccapurpl", "'rebeccapurpl' is not a valid HTML hex color code"},
        {"#GG0000", "'$GG' is not a valid integer value"},
        {"", "'' is not a valid HTML hex color code"},
        {" red ", "' red ' is not a valid HTML hex color code"},
    };
    for (const Bad& c : cases) {
        const CssReadResult got = ReadCssColor(c.text);
        ASSERT_FALSE(got) << c.text << " gave " << Hex(got);
        EXPECT_EQ(ComplaintText(*got.error), c.message) << c.text;
    }
}

// A palette file's colours drop an alpha below 1 and say so; an opaque one,
// a bad alpha and "transparent" are as they are when refused.
TEST(CssReadTest, DropsAnAlphaBelowOneWhenAsked)
{
    struct Case {
        const char* text;
        const char* hex;
        bool dropped;
    };
    const Case cases[] = {
        {"#F508", "#FF5500", true},
        {"#F50F", "#FF5500", false},
        {"#FF550080", "#FF5500", true},
        {"#336699FF", "#336699", false},
        {"rgb(255 0 0 / 50%)", "#FF0000", true},
        {"rgba(0, 0, 255, 0)", "#0000FF", true},
        {"hsl(0 100% 50% / none)", "#FF0000", true},
        {"rgb(1 2 3 / 1)", "#010203", false},
        {"rgb(1 2 3)", "#010203", false},
        {"red", "#FF0000", false},
        {"rgb(1 2 3 / x)", "error: rgb(): alpha 'x' is not a number or a percentage", false},
        {"transparent", "error: 'transparent' is no color: Huevora has no transparency", false},
    };
    for (const Case& c : cases) {
        const CssReadResult got = ReadCssColor(c.text, CssAlpha::Drop);
        EXPECT_EQ(Hex(got), c.hex) << c.text;
        EXPECT_EQ(got.alphaDropped, c.dropped) << c.text;
        // Refused, and never marked, by default.
        EXPECT_EQ(bool(ReadCssColor(c.text)), bool(got) && !c.dropped) << c.text;
        EXPECT_FALSE(ReadCssColor(c.text).alphaDropped) << c.text;
    }
}

// A long text is refused unread, and the complaint quotes it as any other:
// control characters escaped, cut where the display cuts.
TEST(CssReadTest, RefusesLongTextsAndQuotesSafely)
{
    const std::string spaces(300, ' ');
    const CssReadResult longOne = ReadCssColor("rgb(" + spaces + "1 2 3)");
    ASSERT_FALSE(longOne);
    EXPECT_EQ(ComplaintText(*longOne.error, 8),
              "'rgb(    ...' is longer than the 255 characters a color may take");
    // Just inside the bound a valid colour is read.
    const std::string fits = "rgb(" + std::string(kLongestColorText - 10, ' ') + "1 2 3)";
    ASSERT_EQ(fits.size(), kLongestColorText);
    EXPECT_EQ(Hex(ReadCssColor(fits)), "#010203");
    const CssReadResult control = ReadCssColor("hsl(\x1b[2J 1 2)");
    ASSERT_FALSE(control);
    EXPECT_EQ(ComplaintText(*control.error), "hsl(): hue '\\x1B[2J' is not a number");
    EXPECT_THROW(ReadCssColorOrThrow("rgb(1 2)"), EConvertError);
    EXPECT_EQ(ReadCssColorOrThrow("rgb(1 2 3)"), ColorOfChannels(1, 2, 3));
}

#ifndef HUEVORA_PROOF_STRIDE
#define HUEVORA_PROOF_STRIDE 1
#endif

// Every colour printed in every notation reads back as itself, but where
// oklab()'s and oklch()'s four decimals of a and b (or C) cannot tell two
// neighbours apart: in a bright green or yellow a step of the faint red or
// blue channel moves Oklab by less than the last printed place. There the
// colour read is off by one in one channel at most, and the number of such
// colours is pinned (colorjs.io reads those texts to the same neighbours).
// The cube is shared out among the hardware's threads; the findings are
// gathered and reported from this thread.
TEST(CssReadWholeDomainTest, EveryPrintedNotationReadsBackAsItsColour)
{
    constexpr CssNotation kNotations[] = {
        CssNotation::Hex,   CssNotation::Rgb,   CssNotation::Hsl,
        CssNotation::Hwb,   CssNotation::Lab,   CssNotation::Lch,
        CssNotation::Oklab, CssNotation::Oklch, CssNotation::DisplayP3,
    };
    constexpr std::size_t kCount = std::size(kNotations);
    constexpr TColor kStride = HUEVORA_PROOF_STRIDE;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<TColor> next{0};
    constexpr TColor kChunk = 1u << 14;
    struct Findings {
        std::array<long, kCount> offByOne{};
        std::vector<std::string> failures;
    };
    std::vector<Findings> findings(threads);
    std::vector<std::thread> workers;
    const auto nearNeighbour = [](TColor a, TColor b) {
        return std::abs(RedOf(a) - RedOf(b)) <= 1 && std::abs(GreenOf(a) - GreenOf(b)) <= 1 &&
               std::abs(BlueOf(a) - BlueOf(b)) <= 1;
    };
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Findings& mine = findings[t];
            for (;;) {
                const TColor start = next.fetch_add(kChunk);
                if (start >= (1u << 24))
                    return;
                for (TColor color = start - start % kStride + (start % kStride ? kStride : 0);
                     color < start + kChunk; color += kStride) {
                    for (std::size_t k = 0; k < kCount; ++k) {
                        const std::string text = CssColor(color, kNotations[k]);
                        const CssReadResult back = ReadCssColor(text);
                        if (back && back.color == color)
                            continue;
                        const bool fourDecimals = kNotations[k] == CssNotation::Oklab ||
                                                  kNotations[k] == CssNotation::Oklch;
                        if (back && fourDecimals && nearNeighbour(back.color, color)) {
                            ++mine.offByOne[k];
                            continue;
                        }
                        if (mine.failures.size() < 20)
                            mine.failures.push_back(text + " read as " + Hex(back) + ", not " +
                                                    ColorToHtml(color));
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    std::array<long, kCount> offByOne{};
    std::size_t failures = 0;
    for (const Findings& f : findings) {
        for (const std::string& failure : f.failures)
            ADD_FAILURE() << failure;
        failures += f.failures.size();
        for (std::size_t k = 0; k < kCount; ++k)
            offByOne[k] += f.offByOne[k];
    }
    EXPECT_EQ(failures, 0u);
    if (kStride == 1) {
        EXPECT_EQ(offByOne[6], 40990) << "oklab";
        EXPECT_EQ(offByOne[7], 13620) << "oklch";
    }
    std::printf("colours whose oklab() text reads back as a neighbour: %ld, oklch(): %ld\n",
                offByOne[6], offByOne[7]);
}

}  // namespace
}  // namespace huevora
