// How every complaint quotes a text it was given: huevora-scheme on a
// terminal (the first 32 bytes) and the window's error box (all of it).
#include <huevora/colour.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using huevora::AppendQuotedText;

std::string Quoted(std::string_view text, std::size_t longest = std::string_view::npos)
{
    std::string out = "kept ";
    AppendQuotedText(text, out, longest);
    return out;
}

struct QuoteCase {
    const char* name;
    std::string text;
    std::string quoted;
};

class QuotedTextTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTextTest, ShowsWhatTheTextHolds)
{
    EXPECT_EQ(Quoted(GetParam().text), "kept " + GetParam().quoted);
}

const std::string kLongCode = "#" + std::string(299, 'A') + "\xc3\xa9";

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedTextTest,
    testing::Values(QuoteCase{"Nul", std::string("#00FF00\0junk", 12), "#00FF00\\x00junk"},
                    QuoteCase{"EscapeSequence", "\x1b[31m#F00\x1b[0m", "\\x1B[31m#F00\\x1B[0m"},
                    QuoteCase{"RightToLeftOverride",
                              "#\xe2\x80\xae"
                              "00F",
                              "#\\xE2\\x80\\xAE00F"},
                    QuoteCase{"ZeroWidthSpace",
                              "#F\xe2\x80\x8b"
                              "00",
                              "#F\\xE2\\x80\\x8B00"},
                    QuoteCase{"ByteOrderMark", "\xef\xbb\xbf#F00", "\\xEF\\xBB\\xBF#F00"},
                    QuoteCase{"TabReturnNewline", "#F\t0\r0\n", "#F\\t0\\r0\\n"},
                    QuoteCase{"DeleteAndC1", "#F\x7f\xc2\x85", "#F\\x7F\\xC2\\x85"},
                    QuoteCase{"NotUtf8", "#\xff\xc3", "#\\xFF\\xC3"},
                    // Printable text of any script, any length, exactly as given.
                    QuoteCase{"LongPrintableCodeUnchanged", kLongCode, kLongCode},
                    QuoteCase{"PrintableNonAscii", "\xc2\xa3\xe2\x82\xac\xf0\x9f\x8e\xa8 \xc2\xa0",
                              "\xc2\xa3\xe2\x82\xac\xf0\x9f\x8e\xa8 \xc2\xa0"},
                    QuoteCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// A cut quote ends at a whole character and says that more followed.
TEST(QuotedText, LongestCutsAtWholeCharacters)
{
    EXPECT_EQ(Quoted("#FF0000", 7), "kept #FF0000");
    EXPECT_EQ(Quoted("#FF0000", 3), "kept #FF...");
    // The euro sign's three bytes do not fit in the last two.
    EXPECT_EQ(Quoted("ab\xe2\x82\xac", 4), "kept ab...");
    // An escape counts the input's bytes, not the escape's.
    EXPECT_EQ(Quoted(std::string("\0\0\0", 3), 2), "kept \\x00\\x00...");
}

TEST(QuotedText, ComplaintQuotesTheErrorsTextOnly)
{
    const huevora::EConvertError bad(std::string_view("#F\0\n", 4),
                                     " is not a valid HTML hex color code");
    EXPECT_EQ(huevora::ComplaintText(bad), "'#F\\x00\\n' is not a valid HTML hex color code");
    EXPECT_EQ(huevora::ComplaintText(bad, 2), "'#F...' is not a valid HTML hex color code");
    const huevora::EConvertError plain("Cannot read 'this\n'");
    EXPECT_EQ(huevora::ComplaintText(plain), "Cannot read 'this\n'");
}

}  // namespace
