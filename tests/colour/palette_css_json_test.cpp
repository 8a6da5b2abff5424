// Style sheets and JSON read as palettes: samples written by hand (the
// shapes "Export palette as..." writes, and what people write), every CSS
// notation, escapes and surrogate pairs, and broken files, each refused
// whole with the line and column of what is wrong. Columns are counted by
// hand in the sample texts.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "palette_test_support.h"

#include <huevora/model.h>
#include <huevora/palette.h>
#include <huevora/palette_file.h>

namespace {

using huevora::EPaletteError;
using huevora::PaletteFileFormat;
using huevora::TColor;
using huevora::TPaletteEntry;
using huevora::TPaletteRead;

using Entries = std::vector<TPaletteEntry>;

using palette_test::Code;
using palette_test::ErrorOf;
using palette_test::Listed;

// The expected side is text, so a failure prints readable colours and names. A colour without a
// name still has the blank after its code: "#800000 " with nothing behind it is an entry whose
// name is empty.
struct Good {
    // A std::string rather than a character pointer, because a text here may hold a zero byte or
    // be built at run time.
    std::string text;
    std::vector<std::string> entries;  // "#RRGGBB name"
};

// A text that must be refused, with the whole message expected, position included. A change of
// wording or of the place an error points at therefore shows up here.
struct Bad {
    std::string text;
    std::string message;
};

// ---------------------------------------------------------------- JSON

TEST(JsonPalette, ReadsTheExportedShapeAndWhatPeopleWrite)
{
    // Worked values: hsl(0, 100%, 25%) has a red of 127.5, which comes out as 128 (#80). The pair
    // D83C DFA8 is 0x10000 + 0x3C * 0x400 + 0x3A8 = 0x1F3A8, in UTF-8 F0 9F 8E A8. The expected
    // text holding \0 gives its length, 21, since a plain literal would end at the zero byte.
    // "colors" inside "meta" is ignored because the palette's own member is the one at the top
    // level.
    const Good cases[] = {
        // As "Export palette as..." writes it.
        {"{\"name\":\"Huevora\",\"colors\":[{\"code\":\"#FF0000\",\"name\":\"Rot\"},"
         "{\"code\":\"#123456\",\"name\":\"Gr\xC3\xBCn\"}]}\n",
         {"#FF0000 Rot", "#123456 Gr\xC3\xBCn"}},
        // Any member order, blanks everywhere, no name, other members of every
        // kind ignored, any CSS colour, blanks around a code.
        {"\xEF\xBB\xBF {\r\n\t\"version\" : 2 ,\n \"meta\": {\"a\": [1, -2.5e+3, 0.25E-1, true, "
         "false, null, {}, []], \"colors\": \"not these\"},\n \"colors\" : [\n  { \"name\": "
         "\"first\", \"code\": \"rgb(255 0 0)\", \"rank\": 1 },\n  {\"code\": \" hsl(0, 100%, "
         "25%) \"},\n  {\"code\": \"WhiteSmoke\", \"name\": \"\"},\n  {\"code\": \"FF5500\"}\n "
         "]\n}",
         {"#FF0000 first", "#800000 ", "#F5F5F5 ", "#FF5500 "}},
        // A bare array of codes, and one of objects.
        {"[\"#336699\", \"red\", \"oklab(1 0 0)\", \"lch(0 0 0)\", \"#fff\"]",
         {"#336699 ", "#FF0000 ", "#FFFFFF ", "#000000 ", "#FFFFFF "}},
        {"[{\"code\":\"hwb(0 0% 0%)\",\"name\":\"a\"},\"color(display-p3 1 1 1)\"]",
         {"#FF0000 a", "#FFFFFF "}},
        // Escapes: the short ones, \u of one unit, a surrogate pair (U+1F3A8),
        // a NUL, and a member name written with an escape.
        {"{\"\\u0063olors\":[{\"code\":\"#000\",\"name\":\"A\\\"B\\\\C\\/D\\b\\f\\n\\r\\t\"},"
         "{\"code\":\"#000\",\"name\":\"caf\\u00E9 \\uD83C\\udfa8 \\u0000.\"}]}",
         {std::string("#000000 A\"B\\C/D\b\f\n\r\t"),
          std::string("#000000 caf\xC3\xA9 \xF0\x9F\x8E\xA8 \0.", 21)}},
        // Empty palettes.
        {"[]", {}},
        {"{\"colors\":[]}", {}},
    };
    for (const Good& c : cases)
        EXPECT_EQ(Listed(huevora::ReadJsonPalette(c.text).palette.entries), c.entries) << c.text;
    EXPECT_EQ(huevora::ReadJsonPalette("{\"colors\":[],\"name\":\"Mine \\u00e9\"}").palette.name,
              "Mine \xC3\xA9");
    // The counterpart of the check below: opaque colours must leave the flag unset, or a reader
    // that set it every time would go unnoticed.
    EXPECT_FALSE(huevora::ReadJsonPalette(cases[0].text).alphaDropped);
    // Colours that are not opaque come in without their alpha, said once.
    const TPaletteRead alpha =
        huevora::ReadJsonPalette("[\"#FF000080\", {\"code\":\"rgb(0 0 255 / 0.5)\"}, \"lime\"]");
    // The channels stay as they are written and are not blended with a background: #FF000080 gives
    // #FF0000, where half red over white would be a pink.
    EXPECT_EQ(Listed(alpha.palette.entries),
              (std::vector<std::string>{"#FF0000 ", "#0000FF ", "#00FF00 "}));
    // One flag stands for the whole file: two of the three colours had an alpha, and the opaque
    // "lime" after them does not clear it.
    EXPECT_TRUE(alpha.alphaDropped);
}

TEST(JsonPalette, BrokenFilesNameLineAndColumnAndGiveNothing)
{
    // Where an error points depends on its kind. A file that ends too early is reported one column
    // past its last character: {"colors":["#FF0000" has 20, so column 21. A string that never
    // closes is reported at its opening quote, but a line break or tab inside one at that
    // character itself. A missing member is reported at the start of its object, a repeated one at
    // its second name. In the nesting case {"x": takes five columns and the object counts as the
    // first level, so the 256th bracket is at 5 + 256 = 261.
    const Bad cases[] = {
        {"", "Line 1, column 1: the file holds no JSON value; a palette is an object or an array"},
        {" \n ",
         "Line 2, column 2: the file holds no JSON value; a palette is an object or an "
         "array"},
        {"\"red\"", "Line 1, column 1: expected '{' or '[': a palette is an object or an array"},
        // Truncated, and trailing text.
        {"{\"colors\":[\"#FF0000\"",
         "Line 1, column 21: the file ends where ',' or ']' was expected"},
        {"{\"colors\":[\"#FF0000\"]",
         "Line 1, column 22: the file ends where ',' or '}' was expected"},
        {"[\"#FF0000", "Line 1, column 2: a string is not closed"},
        {"[\"red\"] x", "Line 1, column 9: text after the end of the JSON value"},
        {"[\"red\"][]", "Line 1, column 8: text after the end of the JSON value"},
        {"{\n  \"colors\": [],\n  \"name\": \"x\" 1\n}", "Line 3, column 15: expected ',' or '}'"},
        {"{\n \"colors\": [\n    \"red\" \"blue\"\n  ]\n}",
         "Line 3, column 11: expected ',' or ']'"},
        {"[\"red\",]", "Line 1, column 8: expected a color: a string or an object with a \"code\""},
        {"{\"colors\":[],}", "Line 1, column 14: expected a member name in double quotes"},
        {"{'colors':[]}", "Line 1, column 2: expected a member name in double quotes"},
        {"{\"colors\" []}", "Line 1, column 11: expected ':' after a member name"},
        // Escapes and surrogates.
        {"[\"\\x\"]", "Line 1, column 3: an escape that JSON does not have"},
        {"[\"\\u12G4\"]", "Line 1, column 3: \"\\u\" is not followed by four hexadecimal digits"},
        {"[{\"code\":\"red\",\"name\":\"\\uD83C\"}]",
         "Line 1, column 24: a high surrogate without the low one after it"},
        {"[{\"code\":\"red\",\"name\":\"\\uD83C\\u0041\"}]",
         "Line 1, column 24: a high surrogate without the low one after it"},
        {"[\"\\uDC00\"]", "Line 1, column 3: a low surrogate without the high one before it"},
        // Bytes and control characters.
        {"[\"\xC3(\"]", "Line 1, column 3: bytes that are not UTF-8"},
        {"[\"\xED\xA0\x80\"]", "Line 1, column 3: bytes that are not UTF-8"},  // a surrogate
        {"[\xFF]", "Line 1, column 2: expected a color: a string or an object with a \"code\""},
        {"[\"a\tb\"]", "Line 1, column 4: a control character in a string is not escaped"},
        {"[\"a\nb\"]", "Line 1, column 4: a string is not closed on its line"},
        // Values JSON does not have, or not where a palette wants them.
        {"{\"colors\":[],\"x\":tru}", "Line 1, column 18: expected a value"},
        {"{\"colors\":[],\"x\":1.}",
         "Line 1, column 18: a number is not written as JSON writes "
         "numbers"},
        {"{\"colors\":[],\"x\":-}",
         "Line 1, column 18: a number is not written as JSON writes "
         "numbers"},
        {"{\"colors\":[],\"x\":01}", "Line 1, column 19: expected ',' or '}'"},
        {"{\"colors\":[],\"x\":+1}", "Line 1, column 18: expected a value"},
        {"{\"colors\":{}}", "Line 1, column 11: expected an array for \"colors\""},
        {"{\"name\":\"x\"}", "Line 1, column 1: the object has no \"colors\" member"},
        {"{\"colors\":[],\"name\":7}",
         "Line 1, column 21: expected a string for the palette's \"name\""},
        {"{\"colors\":[],\"colors\":[\"red\"]}",
         "Line 1, column 14: the member \"colors\" is given twice"},
        {"[{\"name\":\"x\"}]", "Line 1, column 2: the color has no \"code\""},
        {"[{\"code\":1}]", "Line 1, column 10: expected a string for \"code\""},
        {"[{\"code\":\"red\",\"name\":null}]",
         "Line 1, column 23: expected a string for the color's \"name\""},
        {"[{\"code\":\"red\",\"code\":\"blue\"}]",
         "Line 1, column 16: the member \"code\" is given twice"},
        {"[\n  {\"code\": \"transparent\"}\n]",
         "Line 2, column 12: 'transparent' is no color: Huevora has no transparency"},
        // Nesting: the unread member's 256th "[" is one too deep.
        {"{\"x\":" + std::string(100000, '['),
         "Line 1, column 261: arrays and objects nested "
         "deeper than 256"},
        {std::string(100000, '['),
         "Line 1, column 2: expected a color: a string or an object "
         "with a \"code\""},
    };
    for (const Bad& c : cases) {
        // The lambda drops the palette, as what counts is the error's message. The text shown on
        // failure is cut to 60 bytes because two of the cases are some 100000 brackets long.
        EXPECT_EQ(ErrorOf([&] { huevora::ReadJsonPalette(c.text); }), c.message)
            << c.text.substr(0, 60);
        // The same through the door every importer uses, where the file is JSON.
        if (huevora::DetectPaletteFormat(c.text) == PaletteFileFormat::Json) {
            // The condition is needed because bytes taken for another format cannot be expected to
            // give the JSON reader's message.
            EXPECT_EQ(ErrorOf([&] { huevora::ReadPaletteBytes(c.text); }), c.message);
        }
    }
}

// The expected column follows kMaxPaletteEntries but the number in the message is spelled out, so
// a new cap means editing the text here and in the CSS twin of this test.
TEST(JsonPalette, CapsTheCount)
{
    std::string many = "[";
    // The <= is deliberate: it writes one entry more than the cap. Each is seven characters with
    // its comma, so with a cap of 1000000 the refused one starts at column 7000002.
    for (std::size_t k = 0; k <= huevora::kMaxPaletteEntries; ++k)
        many += "\"#000\",";
    // Turns the last comma into the closing bracket, so the array is well formed and its length is
    // the one thing left to refuse.
    many.back() = ']';
    // Entry k (from 0) starts at column 2 + 7 k: the one refused is the
    // first beyond the cap.
    EXPECT_EQ(ErrorOf([&] { huevora::ReadJsonPalette(many); }),
              "Line 1, column " + std::to_string(2 + 7 * huevora::kMaxPaletteEntries) +
                  ": more than 1000000 colors");
}

// ---------------------------------------------------------------- CSS

TEST(CssPalette, ReadsTheExportedShapeAndAnyStyleSheetsColours)
{
    // Some values worked through: hwb(0 60% 60%) has white and black adding up to 120%, so it is
    // the grey 60 / 120 = 0.5, or 127.5, which gives 128 (#80). A red of 12.5 gives 12 (#0C),
    // again the even neighbour. oklch(120% 0.1 0) is lighter than white and ends as white in spite
    // of its chroma. In --caf\E9 the first blank after the digits belongs to the escape and the
    // second is an ordinary one before the colon.
    const Good cases[] = {
        // As "Export palette as..." writes it.
        {":root {\n  --rot: #FF0000;\n  --gr-n: #123456;\n  --color-3: #ABCDEF;\n}\n",
         {"#FF0000 rot", "#123456 gr-n", "#ABCDEF color-3"}},
        // As huevora-scheme -f css writes several codes: a block each.
        {".huevora-336699 {\n  --huevora-primary: #336699;\n}\n.huevora-FF0000 {\n"
         "  --huevora-primary: #FF0000;\n}\n",
         {"#336699 huevora-primary", "#FF0000 huevora-primary"}},
        // Every notation, in a style sheet with comments, at-rules, nested
        // blocks, strings and urls holding ";" and "}", and other
        // declarations, which are no palette colours.
        {"\xEF\xBB\xBF/* Brand colours */\n@charset \"UTF-8\";\n@import url(\"a;b.css\");\n"
         "html, body { color: red; background: url(data:image/png;base64,AA==) }\n"
         ":root {\n  --hex3: #f50;\n  --hex4: #F50F;\n  --hex8: #336699FF;\n"
         "  --named: RebeccaPurple;\n  --rgb: rgb(12.5, 0, 0);\n  --rgba: rgba(255 0 0 / 1);\n"
         "  --hsl: hsl(120 100% 25%);\n  --hwb: hwb(0 60% 60%);\n  --lab: lab(100 0 0);\n"
         "  --lch: lch(0 0 0);\n  --oklab: oklab(1 0 0);\n  --oklch: oklch(120% 0.1 0);\n"
         "  --srgb: color(srgb 0 0 1);\n  --p3: color(display-p3 0 0 0);\n"
         "  --spaced /* a */ : /* b */ #010203 /* c */ !IMPORTANT ;\n"
         "  content: \"}; --not: red\";\n}\n"
         "@media (prefers-color-scheme: dark) {\n  :root { --gr\xC3\xBCn: green }\n"
         "  .x { &:hover { --caf\\E9  : blue; --a\\:b: white } }\n}\n--top: black",
         {"#FF5500 hex3", "#FF5500 hex4", "#336699 hex8", "#663399 named", "#0C0000 rgb",
          "#FF0000 rgba", "#008000 hsl", "#808080 hwb", "#FFFFFF lab", "#000000 lch",
          "#FFFFFF oklab", "#FFFFFF oklch", "#0000FF srgb", "#000000 p3", "#010203 spaced",
          "#008000 gr\xC3\xBCn", "#0000FF caf\xC3\xA9", "#FFFFFF a:b", "#000000 top"}},
    };
    for (const Good& c : cases) {
        const TPaletteRead read = huevora::ReadCssPalette(c.text);
        EXPECT_EQ(Listed(read.palette.entries), c.entries) << c.text;
        // Ordinary declarations such as "color: red" and "content" must not count as skipped: the
        // count is for custom properties alone.
        EXPECT_EQ(read.skipped, 0u) << c.text;
        // #F50F, #336699FF and rgba(255 0 0 / 1) do carry an alpha, but a full one, so nothing is
        // lost and the flag stays unset.
        EXPECT_FALSE(read.alphaDropped);
    }
}

// A style sheet holds much that is no colour, so here such a value is passed over, even
// "transparent", which the JSON reader refuses with an error. What is skipped has to be counted
// instead, so that the user can be told.
TEST(CssPalette, CustomPropertiesOfNoColourAreSkippedAndCounted)
{
    // Numbers and names that a typed code would read as one ("100" #110000,
    // "abcdef"), lengths, strings, references, "transparent", nothing; a
    // colour with an alpha below 1 comes in without it.
    const TPaletteRead read = huevora::ReadCssPalette(
        ":root {\n  --brand: #336699;\n  --z: 100;\n  --gap: 4px;\n  --face: \"Inter; bold\";\n"
        "  --hexish: abcdef;\n  --ref: var(--brand);\n  --shadow: rgb(0 0 0 / 20%);\n"
        "  --clear: transparent;\n  --empty: ;\n  --typo: #33669;\n  --x1234567: x123456;\n}\n");
    // A var() reference is not followed: --ref points at --brand, yet #336699 comes in once, under
    // the name that defines it.
    EXPECT_EQ(Listed(read.palette.entries),
              (std::vector<std::string>{"#336699 brand", "#000000 shadow"}));
    // This comes from --shadow, whose 20% alpha is dropped while its black is kept.
    EXPECT_TRUE(read.alphaDropped);
    // Eleven properties less the two colours: --z, --gap, --face, --hexish, --ref, --clear,
    // --empty, --typo (five digits) and --x1234567.
    EXPECT_EQ(read.skipped, 9u);
    EXPECT_EQ(read.firstSkippedLine, 3u);
    EXPECT_EQ(huevora::SkippedPropertiesText(read.skipped, read.firstSkippedLine),
              "9 custom properties that hold no color were skipped, the first on line 3");
    // A count of one has its own wording: singular noun and verbs, and no "the first".
    EXPECT_EQ(huevora::SkippedPropertiesText(1, 7),
              "1 custom property that holds no color was skipped, on line 7");
}

TEST(CssPalette, BrokenFilesNameLineAndColumnAndGiveNothing)
{
    // Columns count characters, not bytes: in the case with \xC3\xA9 the two bytes of the letter
    // are one column, which puts the stray \xC3 at 12 and not 13. An unclosed or mismatched
    // bracket is reported where it was opened, and the innermost open thing wins: "rgb(1 2 3" also
    // leaves its block open, but the bracket is named. Brackets have a depth of their own, apart
    // from blocks: after the 13 characters of ":root { --a: " the 257th is at column 270. A sheet
    // without any colour is an error with no position, whereas an empty JSON array is a valid
    // palette.
    const Bad cases[] = {
        {"", "no custom property of the file holds a color"},
        {"/* nothing */\n", "no custom property of the file holds a color"},
        {":root { --gap: 4px; color: red; }", "no custom property of the file holds a color"},
        {":root {\n  --a: red;\n  /* never closed", "Line 3, column 3: a comment is not closed"},
        // Truncated: the block is left open.
        {":root {\n  --a: #FF0000;\n  --b: #00",
         "Line 1, column 7: the block opened here is not "
         "closed"},
        {":root { --a: red; }\n}", "Line 2, column 1: a '}' that closes no block"},
        {":root { --a: \"x; }", "Line 1, column 14: a string is not closed"},
        {":root { --a: 'x\n; }", "Line 1, column 14: a string is not closed on its line"},
        {":root { --a: red); }", "Line 1, column 17: a ')' that closes nothing"},
        {":root { --a: rgb(1 2 3]; }",
         "Line 1, column 17: a bracket closed by ']', where ')' was wanted"},
        {":root { --a: rgb(1 2 3", "Line 1, column 17: a bracket that is not closed"},
        {":root { --a: red; } junk",
         "Line 1, column 21: text that is no rule or declaration: expected '{' or ';'"},
        {":root { --a: red; /* \xFF */ }", "Line 1, column 22: bytes that are not UTF-8"},
        {":root {\n --\xC3\xA9: red; \xC3 }", "Line 2, column 12: bytes that are not UTF-8"},
        {std::string(":root { --a: red; }\0", 20), "Line 1, column 20: a zero byte"},
        {std::string(100000, '{'), "Line 1, column 257: blocks nested deeper than 256"},
        {":root { --a: " + std::string(100000, '('),
         "Line 1, column 270: brackets nested deeper than 256"},
    };
    for (const Bad& c : cases) {
        EXPECT_EQ(ErrorOf([&] { huevora::ReadCssPalette(c.text); }), c.message)
            << c.text.substr(0, 60);
        // As in the JSON test, the common entry point is held to the same message just where it
        // recognises the text as CSS.
        if (huevora::DetectPaletteFormat(c.text) == PaletteFileFormat::Css) {
            EXPECT_EQ(ErrorOf([&] { huevora::ReadPaletteBytes(c.text); }), c.message);
        }
    }
}

// Declarations outside any block count like the others, so no braces are needed. All have the same
// name, and still each is an entry of its own: if repeats were merged, the cap would never be
// reached.
TEST(CssPalette, CapsTheCount)
{
    std::string many;
    // Eight characters a declaration and one declaration beyond the cap: the refused one starts at
    // column 8000001.
    for (std::size_t k = 0; k <= huevora::kMaxPaletteEntries; ++k)
        many += "--a:red;";
    // Declaration k (from 0) starts at column 1 + 8 k.
    EXPECT_EQ(ErrorOf([&] { huevora::ReadCssPalette(many); }),
              "Line 1, column " + std::to_string(1 + 8 * huevora::kMaxPaletteEntries) +
                  ": more than 1000000 colors");
}

// ---------------------------------------------------------------- both

TEST(CssJsonPalette, WhatIsExportedReadsBack)
{
    // JSON keeps every name exactly; CSS keeps the property names, which
    // are the names in lower case with the rest turned into "-".
    const Entries entries = {
        {huevora::ColorOfChannels(255, 0, 0), "Rot"},
        {huevora::ColorOfChannels(0x12, 0x34, 0x56), "Gr\xC3\xBCn \xF0\x9F\x8E\xA8"},
        {huevora::ColorOfChannels(1, 2, 3), std::string("\"quote\\ \n\t\x01\x7F\0end", 16)},
        {huevora::ColorOfChannels(0xAB, 0xCD, 0xEF), ""},
        {huevora::ColorOfChannels(0, 0, 0), "Rot"},
    };
    const std::string json = huevora::PaletteJsonText(entries);
    EXPECT_EQ(huevora::DetectPaletteFormat(json), PaletteFileFormat::Json);
    // Compares colours, names and order at once. The quote, backslash, control characters and zero
    // byte of the third name survive only if the writer escapes what the reader decodes, and the
    // two entries named "Rot" must both come back.
    EXPECT_EQ(huevora::ReadPaletteBytes(json).palette.entries, entries);
    // The writer is given no palette name, so this one is what it puts in by itself.
    EXPECT_EQ(huevora::ReadPaletteBytes(json).palette.name, "Huevora");

    const std::string css = huevora::PaletteCssText(entries);
    EXPECT_EQ(huevora::DetectPaletteFormat(css), PaletteFileFormat::Css);
    // How the names change: a run of other characters becomes a single "-", and none is left at
    // either end, so the third name is quote-end. The entry without a name is called after its
    // place counted from 1, color-4. The second "Rot" gets "-2", as two properties of one name
    // would override each other in a style sheet.
    EXPECT_EQ(Listed(huevora::ReadPaletteBytes(css).palette.entries),
              (std::vector<std::string>{"#FF0000 rot", "#123456 gr-n", "#010203 quote-end",
                                        "#ABCDEF color-4", "#000000 rot-2"}));
}

TEST(CssJsonPalette, DetectedByShapeWithCodeListsUnchanged)
{
    struct Case {
        std::string bytes;
        PaletteFileFormat format;
    };
    // Detection looks at the shape and does not check that the file is whole: a lone "{" or "[" is
    // already JSON, so a truncated file gets the JSON reader's error. Small differences decide:
    // "--a: red;" is CSS but "-F50" a code, and "#brand {" is CSS while "#336699" followed by a
    // line with "{" remains a list of codes.
    const Case cases[] = {
        {"{\"colors\":[]}", PaletteFileFormat::Json},
        {"\xEF\xBB\xBF\n  [\"red\"]", PaletteFileFormat::Json},
        {"[\n", PaletteFileFormat::Json},
        {"{", PaletteFileFormat::Json},
        {":root {\n", PaletteFileFormat::Css},
        {":root\n{", PaletteFileFormat::Css},
        {"/* palette */\n", PaletteFileFormat::Css},
        {"@charset \"UTF-8\";", PaletteFileFormat::Css},
        {"--a: red;", PaletteFileFormat::Css},
        {"\n\tbody { --a: red }", PaletteFileFormat::Css},
        {"#brand {", PaletteFileFormat::Css},
        {"html,\nbody { --a: red }", PaletteFileFormat::Css},
        // Any character may lead a code's six or three digits: these stay codes.
        {"{FF5500\n#336699\n", PaletteFileFormat::Codes},
        {"[F50\n", PaletteFileFormat::Codes},
        {":336699\n", PaletteFileFormat::Codes},
        {"-F50\n", PaletteFileFormat::Codes},
        {"#336699\n{\n", PaletteFileFormat::Codes},
        {"#FF0000, #00FF00,\n#0000FF\n", PaletteFileFormat::Codes},
        {"red\n", PaletteFileFormat::Codes},
        // Paint.NET's comment comes first.
        {"; {x}\nFF336699\n", PaletteFileFormat::PaintNet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(huevora::DetectPaletteFormat(c.bytes), c.format) << c.bytes;
    // Reads what was detected above: the leading "{" or ":" is dropped like a "#", and three
    // digits are doubled, F50 to FF5500, so both lines give the same colour.
    EXPECT_EQ(Listed(huevora::ReadPaletteBytes("{FF5500\n:F50\n").palette.entries),
              (std::vector<std::string>{"#FF5500 ", "#FF5500 "}));
}

}  // namespace
