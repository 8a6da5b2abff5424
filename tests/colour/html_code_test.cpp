// HTML hex codes in both directions: the one written form and every typed
// form, with the exact error texts users see.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

using test::PrintTo;

// The row of 10, 11, 12 gives 0A, 0B, 0C, so a channel below 16 must keep its leading zero and the
// letters must be capitals.
TEST(RgbToHtmlTest, WritesHashAndSixUpperCaseDigits)
{
    EXPECT_EQ(RgbToHtml({0, 0, 0}), "#000000");
    EXPECT_EQ(RgbToHtml({255, 85, 0}), "#FF5500");
    EXPECT_EQ(RgbToHtml({10, 11, 12}), "#0A0B0C");
    EXPECT_EQ(RgbToHtml({255, 255, 255}), "#FFFFFF");
}

// Writes a colour with RgbToHtml and reads it back with HtmlToRgb, expecting exactly the same
// channels; whole numbers up to 255 are exact in a double, so plain equality is enough.
TEST(RgbToHtmlTest, EveryCodeReadsBackToItsColour)
{
    for (int v = 0; v < 256; ++v) {
        // Each channel takes all 256 values over the loop: red climbs, green falls, and blue steps
        // by 7, which is odd and so repeats no value modulo 256. At v = 100 the channels are 100,
        // 155 and 700 % 256 = 188, written #649BBC.
        const TRGBColor c{double(v), double(255 - v), double((v * 7) % 256)};
        EXPECT_EQ(HtmlToRgb(RgbToHtml(c)), c) << RgbToHtml(c);
    }
}

// A colour value holds red in its lowest byte; the code names red first,
// and so does the record.
TEST(WriteHtmlTest, WritesSevenCharactersRedFirst)
{
    // Rows with differing channels show up a swap of red and blue: 0x00010203 has 03 in its lowest
    // byte, so its code starts with 03 and its record with 3.
    const struct {
        TColor color;
        const char* code;
        TRGBColor rgb;
    } rows[] = {{0x00FFAB12, "#12ABFF", {0x12, 0xAB, 0xFF}},
                {0x00000000, "#000000", {0, 0, 0}},
                {0x00010203, "#030201", {3, 2, 1}},
                {0x00FFFFFF, "#FFFFFF", {255, 255, 255}}};
    for (const auto& row : rows) {
        // Eight marks and a terminator. WriteHtml must fill the first seven places and leave the
        // eighth mark alone, so the result is the code plus "?"; a terminator written after the
        // code would shorten the string and fail the comparison.
        char text[9] = "????????";
        WriteHtml(row.color, text);
        EXPECT_EQ(std::string(text), std::string(row.code) + "?") << row.code;
        EXPECT_EQ(ColorToHtml(row.color), row.code);
        EXPECT_EQ(ColorToRgb(row.color), row.rgb) << row.code;
    }
}

// Channels that are not whole are rounded, halves to even.
TEST(RgbToHtmlTest, RoundsChannelsThatAreNotWhole)
{
    // 0.5 goes down to 0, 1.5 up to 2 and 254.5 down to 254 (FE); rounding halves upwards would
    // give #0102FF instead.
    EXPECT_EQ(RgbToHtml({0.5, 1.5, 254.5}), "#0002FE");
    // 127.5 and 128.5 both land on 128 (80), the even neighbour of each, while 10.4999 is under
    // the half and becomes 10 (0A).
    EXPECT_EQ(RgbToHtml({127.5, 128.5, 10.4999}), "#80800A");
}

// Every byte in every place of a six-digit code: only the 22 digits are
// read, each as its value, and a code with any other byte is left to
// HtmlToRgb's general path.
TEST(ReadSixDigitCodeTest, EveryByteInEveryPlace)
{
    // Works out the expected digit value separately from the code under test, with -1 for a byte
    // that is no hex digit. It takes the byte as an int from 0 to 255, so bytes above 127 do not
    // turn negative.
    const auto digitValue = [](int c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Mixed case on purpose, so both letter ranges are read in the places that are not being
    // varied. The value below is the same colour with red 9A in the lowest byte and blue BE in the
    // highest of the three.
    const std::string base = "#9a3FbE";
    const TColor baseColor = 0xBE3F9A;
    // Starts at 1 because place 0 holds the "#", which is not one of the six digits.
    for (std::size_t place = 1; place < base.size(); ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string code = base;
            code[place] = static_cast<char>(byte);
            // A filler that no six-digit code can produce, since its top byte is not zero; it
            // shows below that a refused code leaves the caller's colour untouched.
            TColor color = 0x5A5A5A5A;
            const bool read = ReadSixDigitCode(code, color);
            const int value = digitValue(byte);
            ASSERT_EQ(read, value >= 0) << "byte " << byte << " at " << place;
            if (!read) {
                EXPECT_EQ(color, 0x5A5A5A5Au);
                continue;
            }
            // Places 1-2 are red (the lowest byte), 3-4 green, 5-6 blue.
            const std::size_t channel = (place - 1) / 2;
            // The first digit of a pair, at an odd place, is the high half of its byte. Place 3 is
            // the first green digit: channel 1, shift 8 + 4 = 12; place 6 is the last blue digit:
            // channel 2, shift 16.
            const int shift = static_cast<int>(8 * channel + (place % 2 == 1 ? 4 : 0));
            // Clears the four bits of the varied digit and puts the new value there. With '7' at
            // place 3, 0xBE3F9A becomes 0xBE0F9A and then 0xBE7F9A.
            const TColor expected = (baseColor & ~(TColor{0xF} << shift)) | TColor(value) << shift;
            ASSERT_EQ(color, expected) << "byte " << byte << " at " << place;
            EXPECT_EQ(ReadSixDigitCode(code.substr(1), color), true);
            EXPECT_EQ(color, expected);
        }
    }
}

TEST(ReadSixDigitCodeTest, OnlySixOrSevenBytes)
{
    // "#12345" has six bytes but its "#" stands where a digit must be. "#123" and "123" are
    // refused here although HtmlToRgb reads such short forms.
    TColor color = 0;
    for (const char* text : {"", "#", "#12345", "12345", "#1234567", "##123456", "#123", "123"})
        EXPECT_FALSE(ReadSixDigitCode(text, color)) << text;
    // With seven bytes the first may be anything, here an "x"; the digits 12, 34, 56 then give
    // 0x563412, red lowest.
    EXPECT_TRUE(ReadSixDigitCode("x123456", color));
    EXPECT_EQ(color, 0x563412u);
}

struct GoodCode {
    const char* name;
    const char* text;
    TRGBColor rgb;
};

class HtmlToRgbGoodTest : public testing::TestWithParam<GoodCode> {};

TEST_P(HtmlToRgbGoodTest, ReadsTheChannels)
{
    EXPECT_EQ(HtmlToRgb(GetParam().text), GetParam().rgb);
}

// Short forms double each digit: "ABC" is AA, BB, CC, or 170, 187, 204. The literals with \x
// escapes are split because an escape takes in every hex digit that follows it, and would swallow
// the FF.
INSTANTIATE_TEST_SUITE_P(
    Forms, HtmlToRgbGoodTest,
    testing::Values(GoodCode{"SevenWithHash", "#FF5500", {255, 85, 0}},
                    GoodCode{"SixBare", "FF5500", {255, 85, 0}},
                    GoodCode{"SevenFirstCharacterNotExamined", "xFF5500", {255, 85, 0}},
                    GoodCode{"SevenNonAsciiFirstCharacter",
                             "\xC2\xA3"
                             "FF5500",
                             {255, 85, 0}},
                    GoodCode{"SevenStrayByteFirstCharacter",
                             "\x80"
                             "FF5500",
                             {255, 85, 0}},
                    // A lead byte that no continuation byte follows is a character alone.
                    GoodCode{"SevenLoneLeadByteFirstCharacter",
                             "\xE2"
                             "FF5500",
                             {255, 85, 0}},
                    GoodCode{"FourDoublesDigits", "#F50", {255, 85, 0}},
                    GoodCode{"FourMixed", "#F0A", {255, 0, 170}},
                    GoodCode{"ThreeDoublesDigits", "ABC", {170, 187, 204}},
                    GoodCode{"LowerCase", "#ff5500", {255, 85, 0}},
                    GoodCode{"MixedCase", "#aBcDeF", {171, 205, 239}},
                    GoodCode{"Black", "#000000", {0, 0, 0}}),
    test::RowName{});

struct BadCode {
    const char* name;
    // Strings rather than pointers, because one row holds a NUL byte that must survive in both the
    // text and the message.
    std::string text;
    std::string message;
};

class HtmlToRgbBadTest : public testing::TestWithParam<BadCode> {};

TEST_P(HtmlToRgbBadTest, RaisesTheConversionError)
{
    try {
        // If no error is raised, FAIL ends the test and prints the channels that were read.
        const TRGBColor c = HtmlToRgb(GetParam().text);
        FAIL() << "read as (" << c.R << ", " << c.G << ", " << c.B << ")";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
}

// Pair errors quote the pair as typed after a "$", taking pairs in the order red, green, blue;
// length errors quote the whole text. The NUL row passes explicit lengths, 7 for the text and 34
// for the message (5 quoted characters and 29 more), as a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Errors, HtmlToRgbBadTest,
    testing::Values(
        BadCode{"BadFirstPair", "#GG0000", "'$GG' is not a valid integer value"},
        BadCode{"BadThirdPairReportedAfterGoodOnes", "#FF55G0",
                "'$G0' is not a valid integer value"},
        BadCode{"BadLastDigit", "#FF550G", "'$0G' is not a valid integer value"},
        BadCode{"SixBareBadLastDigit", "FF550g", "'$0g' is not a valid integer value"},
        BadCode{"FirstBadPairWins", "#GGHHII", "'$GG' is not a valid integer value"},
        BadCode{"ShortFormPairIsDoubled", "#FZ0", "'$ZZ' is not a valid integer value"},
        BadCode{"BlankInsidePair", "#F 5500", "'$F ' is not a valid integer value"},
        BadCode{"SignIsNoDigit", "#+F5500", "'$+F' is not a valid integer value"},
        BadCode{"NonAsciiDigitCountsAsOneCharacter",
                "#\xC3\xA9"
                "F5500",
                "'$\xC3\xA9"
                "F' is not a valid integer value"},
        BadCode{"EmptyText", "", "'' is not a valid HTML hex color code"},
        BadCode{"OneCharacter", "#", "'#' is not a valid HTML hex color code"},
        BadCode{"TwoCharacters", "FF", "'FF' is not a valid HTML hex color code"},
        BadCode{"FiveCharacters", "#FF55", "'#FF55' is not a valid HTML hex color code"},
        BadCode{"LeadingBlankCountsTowardLength", " #FFF",
                "' #FFF' is not a valid HTML hex color code"},
        BadCode{"TrailingBlankCountsTowardLength", "#FF5500 ",
                "'#FF5500 ' is not a valid HTML hex color code"},
        BadCode{"EightCharacters", "##FF5500", "'##FF5500' is not a valid HTML hex color code"},
        BadCode{"NulByteIsACharacter",
                std::string("#FF\0"
                            "500",
                            7),
                std::string("'$\0"
                            "5' is not a valid integer value",
                            34)},
        // Three characters of two bytes each are six bytes but a three-character code.
        BadCode{"LengthInCharactersNotBytes", "\xC3\xA9\xC3\xA9\xC3\xA9",
                "'$\xC3\xA9\xC3\xA9' is not a valid integer value"},
        // Seven bytes that are five characters: not a 7-character code.
        BadCode{"SevenBytesFiveCharacters",
                "#\xE2\x82\xAC"
                "F5G",
                "'#\xE2\x82\xAC"
                "F5G' is not a valid HTML hex color code"},
        BadCode{"StrayContinuationByteIsACharacter",
                "#\x80"
                "F5500",
                "'$\x80"
                "F' is not a valid integer value"}),
    test::RowName{});

struct PairCase {
    const char* name;
    const char* pair;
    int value;  // -1: raises
};

class HexPairToIntTest : public testing::TestWithParam<PairCase> {};

TEST_P(HexPairToIntTest, ReadsOnlyHexDigits)
{
    const auto& c = GetParam();
    // A negative value marks a pair that must raise EConvertError, so no result is compared for
    // it.
    if (c.value >= 0) {
        EXPECT_EQ(HexPairToInt(c.pair), c.value);
    } else {
        EXPECT_THROW(HexPairToInt(c.pair), EConvertError);
    }
}

// "aB" is 10 * 16 + 11 = 171. " F" and "-1" are forms that the standard library's number parsers
// accept, so these rows hold HexPairToInt to exactly two hex digits, with no blank or sign.
INSTANTIATE_TEST_SUITE_P(Pairs, HexPairToIntTest,
                         testing::Values(PairCase{"Zero", "00", 0}, PairCase{"Max", "FF", 255},
                                         PairCase{"Lower", "ff", 255}, PairCase{"Mixed", "aB", 171},
                                         PairCase{"Digits", "42", 66}, PairCase{"Empty", "", -1},
                                         PairCase{"Blank", " F", -1}, PairCase{"Minus", "-1", -1},
                                         PairCase{"G", "0G", -1}, PairCase{"TooLong", "FFF", -1}),
                         test::RowName{});

}  // namespace
}  // namespace huevora
