// The "input" of a JSON line: whatever bytes were typed, the text is a valid
// JSON string. Expected texts are worked out by hand from RFC 8259 and the
// Unicode standard's table of well-formed UTF-8 byte sequences, with one
// U+FFFD for each maximal ill-formed subpart as the standard advises.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "gtest_support.h"

#include <huevora/colour.h>

namespace {

using huevora::test::PrintTo;

using namespace std::string_literals;

struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
};

class JsonString : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, IsValidJson)
{
    std::string out = "x";
    huevora::AppendJsonString(GetParam().text, out);
    EXPECT_EQ(out, "x" + GetParam().json);  // appended, nothing before it touched
}

const JsonCase kCases[] = {
    {"Plain", "#FF0000", R"("#FF0000")"},
    {"Empty", "", R"("")"},
    {"QuoteAndBackslash", "\"a\\b", R"("\"a\\b")"},
    {"ShortEscapes", "\n\r\t", R"("\n\r\t")"},
    {"OtherControlCharacters", "\x01\x1f\b\f", R"("\u0001\u001F\u0008\u000C")"},
    {"NulByte", "\0F"s, R"("\u0000F")"},
    // DEL and '/' need no escape.
    {"DeleteAndSlash", "\x7f/", "\"\x7f/\""},
    {"TwoByteCharacter", "\xc2\xa3", "\"\xc2\xa3\""},
    {"ThreeByteCharacter", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
    {"FourByteCharacter", "\xf0\x9f\x8e\xa8", "\"\xf0\x9f\x8e\xa8\""},
    {"LastCodePoint", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    // Each maximal ill-formed subpart (the longest start of a well-formed
    // sequence, else one byte) is one U+FFFD, as the code reader counts it.
    {"StrayContinuationByte",
     "\x80"
     "A",
     R"("\uFFFDA")"},
    {"LeadByteAtTheEnd", "A\xc3", R"("A\uFFFD")"},
    {"CutShort",
     "\xe2\x82"
     "F",
     R"("\uFFFDF")"},
    {"CutShortFourBytes",
     "\xf0\x9f\x8e"
     "F",
     R"("\uFFFDF")"},
    {"OverlongSlash", "\xc0\xaf", R"("\uFFFD\uFFFD")"},
    {"OverlongThreeBytes", "\xe0\x80\x80", R"("\uFFFD\uFFFD\uFFFD")"},
    {"Surrogate", "\xed\xa0\x80", R"("\uFFFD\uFFFD\uFFFD")"},
    {"PastTheLastCodePoint", "\xf4\x90\x80\x80", R"("\uFFFD\uFFFD\uFFFD\uFFFD")"},
    {"NeverALeadByte", "\xf5\xff", R"("\uFFFD\uFFFD")"},
};

INSTANTIATE_TEST_SUITE_P(Texts, JsonString, testing::ValuesIn(kCases), huevora::test::RowName{});

}  // namespace
