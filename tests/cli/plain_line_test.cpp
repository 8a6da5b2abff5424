// The plain line written in place: the same bytes as FormatLine's plain
// format for every code it takes, and nothing written for the codes it
// leaves to FormatLine.
#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "format_line.h"

#include "KnownRows.h"

namespace {

using huevora::kPlainLineBytes;
using huevora::WritePlainLine;
using namespace std::string_literals;

using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::SpacedCodes;

// These must stay above kPlainCases, which copies them: within one source file such objects are
// initialised in the order they are written.
const std::string kSteel = SpacedCodes(kSteelRow) + "\n";
const std::string kRed = SpacedCodes(kRedRow) + "\n";

// An empty line can mark the codes left to FormatLine because a written line at least ends in
// "\n". The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct PlainCase {
    const char* name;
    std::string code;
    std::string line;  // empty: left to FormatLine
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

// The character of two bytes before five digits is seven bytes long, just like "#336699", but its
// second byte falls where the first digit should be and is none.
const PlainCase kPlainCases[] = {
    {"HashAndSixDigits", "#336699", kSteel},
    {"SixDigits", "336699", kSteel},
    {"LowerCase", "#ff0000", kRed},
    {"AnyLeadingByte", "X336699", kSteel},
    {"LeadingUtf8LeadByte", "\xC3"s + "FF0000", kRed},
    {"ThreeDigitsLeftToTheGeneralPath", "#F00", ""},
    {"BareThreeDigits", "F00", ""},
    {"BadDigit", "#33669G", ""},
    {"TooLong", "#3366990", ""},
    {"FiveDigits", "33669", ""},
    {"Empty", "", ""},
    {"TwoByteCharacterAndFiveDigits",
     "\xC3\xA9"
     "12345",
     ""},
    {"TrailingCarriageReturn", "#336699\r", ""},
};

class PlainLine : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainLine, WritesTheLineOrNothing)
{
    const PlainCase& c = GetParam();
    // Eight bytes more than a line needs, all filled with a letter no line contains, so that a
    // stray write shows.
    std::string buffer(kPlainLineBytes + 8, 'z');
    const std::size_t written = WritePlainLine(c.code, buffer.data());
    if (c.line.empty()) {
        EXPECT_EQ(written, 0u);
        EXPECT_EQ(buffer, std::string(kPlainLineBytes + 8, 'z'));
        return;
    }
    ASSERT_EQ(written, kPlainLineBytes);
    EXPECT_EQ(buffer.substr(0, written), c.line);
    EXPECT_EQ(buffer.substr(written), std::string(8, 'z'));  // nothing past the line
    std::string viaFormat, error;
    // Ties the table to FormatLine as well: the expected line must be what both paths give.
    ASSERT_TRUE(huevora::FormatLine({}, c.code, viaFormat, error)) << error;
    EXPECT_EQ(viaFormat, c.line);
}

INSTANTIATE_TEST_SUITE_P(Codes, PlainLine, testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Codes spread over the whole cube, every band of hue and value among them.
TEST(PlainLine, SameBytesAsFormatLineAcrossTheCube)
{
    // '#', six digits and the closing zero; rgb stays below 1 << 24, so the code never needs more.
    char code[8];
    char line[kPlainLineBytes];
    std::string expected, error;
    // The step is 0xFFD, not 0x1000, so the low digits change too: 000000, 000FFD, 001FFA and on
    // to FFFFF7, 4100 codes in all.
    for (unsigned rgb = 0; rgb < (1u << 24); rgb += 4093) {
        std::snprintf(code, sizeof code, "#%06X", rgb);
        expected.clear();
        ASSERT_TRUE(huevora::FormatLine({}, code, expected, error)) << code;
        ASSERT_EQ(WritePlainLine(code, line), kPlainLineBytes) << code;
        ASSERT_EQ(std::string(line, kPlainLineBytes), expected) << code;
    }
}

}  // namespace
