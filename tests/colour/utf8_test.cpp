// The one UTF-8 rule of the colour model: well-formed sequences as the
// Unicode standard's table 3-7 defines them, and one maximal ill-formed
// subpart (one U+FFFD) for anything else. Expected splits worked by hand from
// the table; the code reader and the JSON writer both count by it.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

using test::PrintTo;

struct Piece {
    std::size_t length;
    bool wellFormed;
    char32_t codePoint;
    friend bool operator==(const Piece&, const Piece&) = default;
};

void PrintTo(const Piece& p, std::ostream* os)
{
    *os << "{" << p.length << (p.wellFormed ? ", U+" : ", ill-formed U+") << std::hex
        << static_cast<unsigned long>(p.codePoint) << std::dec << "}";
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<Piece> pieces;
};

constexpr char32_t kBad = 0xFFFD;

class Utf8Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Utf8Split, IntoCharactersAndSubparts)
{
    std::vector<Piece> pieces;
    std::string_view rest = GetParam().text;
    while (!rest.empty()) {
        const Utf8Char c = FirstUtf8Char(rest);
        ASSERT_GE(c.length, 1u);
        pieces.push_back({c.length, c.wellFormed, c.codePoint});
        rest.remove_prefix(c.length);
    }
    EXPECT_EQ(pieces, GetParam().pieces);
}

const SplitCase kSplits[] = {
    {"Ascii", "#F", {{1, true, '#'}, {1, true, 'F'}}},
    {"NulIsACharacter", std::string("\0", 1), {{1, true, 0}}},
    {"TwoBytes", "\xC2\xA3", {{2, true, 0xA3}}},
    {"ThreeBytes", "\xE2\x82\xAC", {{3, true, 0x20AC}}},
    {"FourBytes", "\xF0\x9F\x8E\xA8", {{4, true, 0x1F3A8}}},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {{4, true, 0x10FFFF}}},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", {{3, true, 0xD7FF}}},
    {"ByteOrderMark", "\xEF\xBB\xBF", {{3, true, 0xFEFF}}},
    {"StrayContinuation",
     "\x80"
     "A",
     {{1, false, kBad}, {1, true, 'A'}}},
    // C0, C1 and F5..FF never start a character: one subpart each.
    {"OverlongTwoBytes", "\xC0\xAF", {{1, false, kBad}, {1, false, kBad}}},
    {"NeverLeadBytes", "\xF5\xFF", {{1, false, kBad}, {1, false, kBad}}},
    // A sequence cut short is one subpart, however much of it there is.
    {"CutShortThree",
     "\xE2\x82"
     "F",
     {{2, false, kBad}, {1, true, 'F'}}},
    {"CutShortFour",
     "\xF0\x9F\x8E"
     "F",
     {{3, false, kBad}, {1, true, 'F'}}},
    {"CutShortAtTheEnd", "\xF0\x9F", {{2, false, kBad}}},
    // A second byte outside its lead's range ends the subpart at the lead:
    // overlong three and four bytes, surrogates, past U+10FFFF.
    {"OverlongThree", "\xE0\x80\x80", {{1, false, kBad}, {1, false, kBad}, {1, false, kBad}}},
    {"OverlongFour",
     "\xF0\x8F\xBF\xBF",
     {{1, false, kBad}, {1, false, kBad}, {1, false, kBad}, {1, false, kBad}}},
    {"Surrogate", "\xED\xA0\x80", {{1, false, kBad}, {1, false, kBad}, {1, false, kBad}}},
    {"PastTheLastCodePoint",
     "\xF4\x90\x80\x80",
     {{1, false, kBad}, {1, false, kBad}, {1, false, kBad}, {1, false, kBad}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Split, testing::ValuesIn(kSplits), test::RowName{});

TEST(Utf8Split, EmptyTextHasNoCharacter)
{
    EXPECT_EQ(FirstUtf8Char("").length, 0u);
}

// The code reader counts by the same rule: what the json "input" shows as
// one U+FFFD is one character of the code.
TEST(Utf8Split, CodeReaderCountsTheSame)
{
    EXPECT_EQ(HtmlToRgb("\xE2\x82"
                        "F00"),
              (TRGBColor{255, 0, 0}));
    EXPECT_EQ(HtmlToRgb("\xF0\x9F\x8E"
                        "FF0000"),
              (TRGBColor{255, 0, 0}));
    EXPECT_THROW(HtmlToRgb("\xED\xA0\x80"
                           "336699"),
                 EConvertError);  // nine characters
    EXPECT_THROW(HtmlToRgb("\xE0\x80\x80"
                           "F00"),
                 EConvertError);  // six, "\x80\x80" a bad pair
}

// A reader's error parts: the quoted text and the rest, around the quotes.
TEST(ConvertError, KeepsTheQuotedTextApart)
{
    try {
        HtmlToRgb(
            "#12\x1B"
            "4");
        FAIL() << "read";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.HasQuote());
        EXPECT_EQ(e.Quoted(),
                  "#12\x1B"
                  "4");
        EXPECT_EQ(e.Rest(), " is not a valid HTML hex color code");
        EXPECT_EQ(e.Message(),
                  "'#12\x1B"
                  "4' is not a valid HTML hex color code");
    }
    const EConvertError plain("no quote here");
    EXPECT_FALSE(plain.HasQuote());
    EXPECT_EQ(plain.Quoted(), "");
    EXPECT_EQ(plain.Rest(), "no quote here");
}

}  // namespace
}  // namespace huevora
