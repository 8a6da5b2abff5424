// huevora-scheme end to end: the built program, run with arguments and
// standard input as a shell would, judged by its output, its complaints and
// its exit status. Which six codes make a scheme is the colour tests' matter
// (tests/colour/swatches_test.cpp); here a few schemes show the tool's lines.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KnownRows.h"
#include "gtest_support.h"

#include "scheme_line.h"
#include "tool_process.h"

namespace {

using huevora::test::PrintTo;

using huevora::test::RunTool;
using huevora::test::ToolResult;
using huevora::test::ToolRun;
using testing::AllOf;
using testing::EndsWith;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;
using testing::Not;
using testing::StartsWith;

using huevora::test::kBlackRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::kWhiteRow;
using huevora::test::SpacedCodes;

const std::string kRed = SpacedCodes(kRedRow) + "\n";
const std::string kBlack = SpacedCodes(kBlackRow) + "\n";
const std::string kSteel = SpacedCodes(kSteelRow) + "\n";
const std::string kWhite = SpacedCodes(kWhiteRow) + "\n";

std::string Complaint(const std::string& where, const std::string& message)
{
    return "huevora-scheme: " + where + ": " + message + "\n";
}

std::string BadLength(const std::string& where, const std::string& text)
{
    return Complaint(where, "'" + text + "' is not a valid HTML hex color code.");
}

std::string BadPair(const std::string& where, const std::string& pair)
{
    return Complaint(where, "'$" + pair + "' is not a valid integer value.");
}

// ---------------------------------------------------------------------------
// Arguments, options, standard input and the numbering of complaints.

struct Case {
    const char* name;
    ToolRun run;
    Matcher<const std::string&> out;
    Matcher<const std::string&> err;
    int exitCode;
};

class SchemeTool : public testing::TestWithParam<Case> {};

TEST_P(SchemeTool, Runs)
{
    const Case& c = GetParam();
    const ToolResult result = RunTool(c.run);
    EXPECT_THAT(result.out, c.out);
    EXPECT_THAT(result.err, c.err);
    EXPECT_EQ(result.exitCode, c.exitCode);
}

std::vector<Case> Cases()
{
    return {
        // Arguments
        {"ArgumentsIgnoreStandardInput",
         {.args = {"#FF0000", "#000000"}, .input = "#336699\n"},
         Eq(kRed + kBlack),
         IsEmpty(),
         0},
        {"EveryCodeFormAndCase",
         {.args = {"#ff0000", "FF0000", "xFF0000", "#F00", "f00"}},
         Eq(kRed + kRed + kRed + kRed + kRed),
         IsEmpty(),
         0},
        {"BadArgumentsAreNumberedAndSkipped",
         {.args = {"#FF0000", "#GG0000", "#FFF", "#FF55G0", "x", " #FFF"}},
         Eq(kRed + kWhite),
         Eq(BadPair("argument 2", "GG") + BadPair("argument 4", "G0") +
            BadLength("argument 5", "x") + BadLength("argument 6", " #FFF")),
         1},
        // Any CSS colour is a code: a notation is one argument, spaces and
        // all, and one line of standard input.
        {"CssNotationsAsArguments",
         {.args = {"oklch(62.8% 0.2577 29.23)", "rgb(255 0 0)", "hsl(0, 100%, 50%)", "Red",
                   "#f00f", "color(display-p3 0.9175 0.2003 0.1386)", "lab(54.29% 80.80 69.89)",
                   "rgb(300 -5 0 / 2)"}},
         Eq(kRed + kRed + kRed + kRed + kRed + kRed + kRed + kRed),
         IsEmpty(),
         0},
        {"CssNotationsOnStandardInput",
         {.input = "rgba(255, 0, 0, 1)\nlab(0% 0 0)\nhsl(0 x 50%)\nWHITE\r\n"
                   "oklab(0.628 0.2249 0.1258 / 0.5)\nhwb(0 100% 0%)"},
         Eq(kRed + kBlack + kWhite + kWhite),
         Eq(Complaint("line 3", "hsl(): saturation 'x' is not a number.") +
            Complaint("line 5", "oklab(): alpha '0.5' is below 1: Huevora has no transparency.")),
         1},
        // A line holds a colour of up to 255 bytes; a longer one is refused
        // whole, however it ends.
        {"CssLineOfTheLongestLength",
         {.input = "rgb(" + std::string(243, ' ') + "255 0 0)\nrgb(" + std::string(244, ' ') +
                   "255 0 0)\n"},
         Eq(kRed),
         Eq(Complaint("line 2", "'rgb(" + std::string(28, ' ') +
                                    "...' is longer than the 255 characters a color may take.")),
         1},
        {"ArgumentCountsWithDoubleDash",
         {.args = {"--", "-F00", "--help", "#000"}},
         Eq(kRed + kBlack),
         Eq(BadPair("argument 3", "--")),
         1},
        {"LoneDashIsACode", {.args = {"-"}}, IsEmpty(), Eq(BadLength("argument 1", "-")), 1},
        // --fix: figures worked out independently
        // (tests/colour/nearest_passing_reference.py); a pair that passes
        // gives its own code, and codes come out as #RRGGBB.
        {"FixOfArguments",
         {.args = {"--fix=AA", "--against=fff", "777777", "#GG0000", "#123"}},
         Eq("#777777 #767676 4.54 0.40\n#112233 #112233 16.15 0.00\n"),
         Eq(BadPair("argument 4", "GG")),
         1},
        {"FixAgainstACssColour",
         {.args = {"--fix=AA", "--against=rgb(255 255 255)", "777777"}},
         Eq("#777777 #767676 4.54 0.40\n"),
         IsEmpty(),
         0},
        {"FixLighterOnBlack",
         {.args = {"--fix=4.5", "--against=#000000", "#747474", "#fff"}},
         Eq("#747474 #757575 4.56 0.40\n#FFFFFF #FFFFFF 21.00 0.00\n"),
         IsEmpty(),
         0},
        {"FixNoneWhereNothingReaches",
         {.args = {"--fix=aaa", "--against=777777", "#123456", "000"}},
         Eq("#123456 none\n#000000 none\n"),
         IsEmpty(),
         0},
        {"FixOfStandardInput",
         {.args = {"--fix=AA-LARGE", "--against=FFFFFF"}, .input = "959595\nxyz\n777777\r\n"},
         Eq("#959595 #949494 3.03 0.33\n#777777 #777777 4.48 0.00\n"),
         Eq(BadPair("line 2", "xx")),
         1},
        {"FixAsJson",
         {.args = {"-f", "json", "--fix=4.50", "--against=FFF", "777777", "123"}},
         Eq("{\"code\":\"#777777\",\"against\":\"#FFFFFF\",\"target\":4.5,"
            "\"fixed\":\"#767676\",\"ratio\":4.54,\"difference\":0.40}\n"
            "{\"code\":\"#112233\",\"against\":\"#FFFFFF\",\"target\":4.5,"
            "\"fixed\":\"#112233\",\"ratio\":16.15,\"difference\":0.00}\n"),
         IsEmpty(),
         0},
        {"FixNoneAsJson",
         {.args = {"-f", "json", "--fix=AAA", "--against=777777", "#123456"}},
         Eq("{\"code\":\"#123456\",\"against\":\"#777777\",\"target\":7,\"fixed\":null,"
            "\"ratio\":null,\"difference\":null}\n"),
         IsEmpty(),
         0},
        {"EmptyArgumentIsACode",
         {.args = {"#FF0000", ""}},
         Eq(kRed),
         Eq(BadLength("argument 2", "")),
         1},

        // Options
        {"Help",
         {.args = {"--help"}},
         AllOf(StartsWith("Usage: huevora-scheme [OPTION]... [--] [CODE]...\n"),
               HasSubstr("--help"), HasSubstr("Exit status")),
         IsEmpty(),
         0},
        {"HelpWinsOverCodes",
         {.args = {"#FF0000", "--help"}},
         StartsWith("Usage: huevora-scheme"),
         IsEmpty(),
         0},
        {"UnknownOption",
         {.args = {"#FF0000", "--bogus"}},
         IsEmpty(),
         StartsWith("huevora-scheme: unknown option '--bogus'\nUsage: huevora-scheme"),
         2},
        {"CodeStartingWithDashNeedsDoubleDash",
         {.args = {"-FF0000"}},
         IsEmpty(),
         StartsWith("huevora-scheme: unknown option '-FF0000'\nUsage:"),
         2},
        {"OptionsEndAtDoubleDash", {.args = {"--", "-FF0000"}}, Eq(kRed), IsEmpty(), 0},
        {"DoubleDashAloneReadsStandardInput",
         {.args = {"--"}, .input = "#FF0000\n"},
         Eq(kRed),
         IsEmpty(),
         0},

        // Standard input
        {"Lines",
         {.input = "#FF0000\n#000000\n#336699\n"},
         Eq(kRed + kBlack + kSteel),
         IsEmpty(),
         0},
        {"CrLfLines",
         {.input = "#FF0000\r\n#336699\r\nFFF\r\n"},
         Eq(kRed + kSteel + kWhite),
         IsEmpty(),
         0},
        {"LastLineWithoutNewline", {.input = "#FF0000\n#336699"}, Eq(kRed + kSteel), IsEmpty(), 0},
        {"EmptyInput", {.input = ""}, IsEmpty(), IsEmpty(), 0},
        {"EmptyLine",
         {.input = "#FF0000\n\n#336699\n"},
         Eq(kRed + kSteel),
         Eq(BadLength("line 2", "")),
         1},
        {"LoneNewline", {.input = "\n"}, IsEmpty(), Eq(BadLength("line 1", "")), 1},
        {"NothingElseIsTrimmed",
         {.input = " #FFF\n#FF0000 \n\t#FFF\n#FFF\n"},
         Eq(kWhite),
         Eq(BadLength("line 1", " #FFF") + BadLength("line 2", "#FF0000 ") +
            BadLength("line 3", "\\t#FFF")),
         1},
        {"CarriageReturnWithoutNewlineIsKept",
         {.input = "#FF0000\r\r\n#FF0000\r"},
         IsEmpty(),
         Eq(BadLength("line 1", "#FF0000\\r") + BadLength("line 2", "#FF0000\\r")),
         1},
        {"MixedGoodAndBadLines",
         {.input = "#GG0000\n#FF0000\nxyz\n#000\n#FF55G0\nFFFFFF"},
         Eq(kRed + kBlack + kWhite),
         Eq(BadPair("line 1", "GG") + BadPair("line 3", "xx") + BadPair("line 5", "G0")),
         1},
        {"NulByteIsABadDigit",
         {.input = std::string("#FF\0"
                               "000\n#FF0000\n",
                               16)},
         Eq(kRed),
         Eq(BadPair("line 1", "\\x000")),
         1},
        // The complaint quotes a bad line with its control bytes and bytes
        // that are not UTF-8 as escapes: the terminal shows them, they do
        // not act on it.
        {"BinaryGarbageIsQuotedAsEscapes",
         {.input = std::string("\xff\xfe\x00\x01\x80\xc3\x1b[\x7f\n#336699\n", 18)},
         Eq(kSteel),
         Eq(BadLength("line 1", "\\xFF\\xFE\\x00\\x01\\x80\\xC3\\x1B[\\x7F")),
         1},
        {"LongBadLineIsQuotedShort",
         {.input = std::string(40, 'a') + "\x1b]0;title\x07\n"},
         IsEmpty(),
         Eq(BadLength("line 1", std::string(32, 'a') + "...")),
         1},
        {"UnicodeCharactersCountOnce",
         {.input = "\xc2\xa3"
                   "FF0000\n\xc2\xa3"
                   "F00\n"},
         Eq(kRed + kRed),
         IsEmpty(),
         0},
        // Bytes that are not UTF-8 count as the U+FFFD a decoder (and the
        // json format's "input") shows for them: one for each maximal
        // ill-formed subpart. A sequence cut short is one, so "\xe2\x82F00"
        // is four characters; an overlong '/' is two (C0 never starts a
        // character); a surrogate's three bytes are three.
        {"InvalidUtf8CountsAsReplacementCharacters",
         {.input = "\xff"
                   "FF0000\n\xe2\x82"
                   "F00\n\xc3"
                   "F00\n\xc0\xaf"
                   "F00\n\xed\xa0\x80"
                   "336699\n"},
         Eq(kRed + kRed + kRed),
         Eq(BadLength("line 4", "\\xC0\\xAFF00") + BadLength("line 5", "\\xED\\xA0\\x80336699")),
         1},

        // A UTF-8 byte-order mark at the very start of standard input, as
        // some editors write one, is skipped; anywhere else it is text.
        {"ByteOrderMarkAtTheStartIsSkipped",
         {.input = "\xef\xbb\xbf#FF0000\n\xef\xbb\xbf#FF0000\n"},
         Eq(kRed),
         Eq(BadLength("line 2", "\\xEF\\xBB\\xBF#FF0000")),
         1},
        {"ByteOrderMarkAloneIsNoLine", {.input = "\xef\xbb\xbf"}, IsEmpty(), IsEmpty(), 0},
        {"ByteOrderMarkBeforeOneCssLine",
         {.args = {"-f", "css"}, .input = "\xef\xbb\xbf#336699\n"},
         StartsWith(":root {\n  --huevora-primary: #336699;\n"),
         IsEmpty(),
         0},
        {"ByteOrderMarkInAnArgumentIsText",
         {.args = {"\xef\xbb\xbf#F00"}},
         IsEmpty(),
         Eq(BadLength("argument 1", "\\xEF\\xBB\\xBF#F00")),
         1},
        {"HalfAByteOrderMarkIsText",
         {.input = "\xef\xbb#F00\n"},
         IsEmpty(),
         Eq(BadLength("line 1", "\\xEF\\xBB#F00")),
         1},

        // Failing streams
        {"StandardInputIsAFolder",
         {.inputPath = "/"},
         IsEmpty(),
         Eq("huevora-scheme: cannot read standard input: Is a directory.\n"),
         1},
        {"StandardOutputIsFull",
         {.args = {"#FF0000"}, .outputPath = "/dev/full"},
         IsEmpty(),
         Eq("huevora-scheme: cannot write standard output: No space left on device.\n"),
         1},
        {"StandardOutputIsFullReadingLines",
         {.input = "#FF0000\n#GG0000\n#000000\n", .outputPath = "/dev/full"},
         IsEmpty(),
         Eq("huevora-scheme: cannot write standard output: No space left on device.\n"),
         1},
        {"HelpOntoAFullDisk",
         {.args = {"--help"}, .outputPath = "/dev/full"},
         IsEmpty(),
         Eq("huevora-scheme: cannot write standard output: No space left on device.\n"),
         1},
        {"VersionOntoAFullDisk",
         {.args = {"--version"}, .outputPath = "/dev/full"},
         IsEmpty(),
         Eq("huevora-scheme: cannot write standard output: No space left on device.\n"),
         1},
    };
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, SchemeTool, testing::ValuesIn(Cases()),
                         huevora::test::RowName{});

// ---------------------------------------------------------------------------
// Streaming: long lines, many lines, reading from a pipe.

// A line far longer than any read is reported by a short quote of its start,
// and the lines after it are still read; so is a last line without "\n".
// ulimit -f reached on a file: a write error as on a full disk (the
// message and exit 1), not the death by SIGXFSZ that the limit sends.
TEST(SchemeToolStreaming, AFileSizeLimitIsAWriteError)
{
    std::vector<std::string> args;
    for (int k = 0; k < 400; ++k)
        args.push_back("#336699");  // 400 lines, far over the 4 kB limit
    const ToolResult result = RunTool({.args = args, .fileSizeLimit = 4096});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "huevora-scheme: cannot write standard output: File too large.\n");
    EXPECT_EQ(result.out.size(), 4096u);
}

TEST(SchemeToolStreaming, LongLines)
{
    const std::string longLine(3 * 1024 * 1024 + 5, 'F');
    const std::string longLastLine(1024 * 1024, 'G');
    for (const char* format : {"plain", "css"}) {
        const ToolResult result =
            RunTool({.args = {"-f", format}, .input = longLine + "\n#FF0000\n" + longLastLine});
        EXPECT_EQ(result.err, BadLength("line 1", std::string(32, 'F') + "...") +
                                  BadLength("line 3", std::string(32, 'G') + "..."))
            << format;
        EXPECT_EQ(result.exitCode, 1) << format;
    }
    EXPECT_EQ(RunTool({.input = longLine + "\n#FF0000\n"}).out, kRed);
}

// Several megabytes of codes in every form, some bad, some ending in
// "\r\n", the last without a newline: the output must be exactly the lines
// one by one, whichever way the bytes are split into reads.
struct ManyLines {
    std::string input;
    std::string out;
    std::string err;
};

ManyLines MakeManyLines()
{
    ManyLines many;
    std::uint32_t seed = 12345;
    char code[16];
    std::string line;
    std::string error;
    const int count = 400000;
    for (int n = 1; n <= count; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const unsigned rgb = seed >> 8;
        switch (n % 7) {
        case 0: std::snprintf(code, sizeof code, "#%06X", rgb); break;
        case 1: std::snprintf(code, sizeof code, "%06x", rgb); break;
        case 2: std::snprintf(code, sizeof code, "#%03X", rgb & 0xFFF); break;
        case 3: std::snprintf(code, sizeof code, "%03X", rgb & 0xFFF); break;
        case 4:
            std::snprintf(code, sizeof code, "#%06X", rgb);
            code[3] = 'G';
            break;
        case 5:
            std::snprintf(code, sizeof code, "#%06X", rgb);
            code[rgb % 8] = '\0';
            break;
        default: std::snprintf(code, sizeof code, "x%06X", rgb); break;
        }
        line = code;
        many.input += line;
        if (n < count)
            many.input += (n % 3 == 0) ? "\r\n" : "\n";
        if (!huevora::SchemeLine(line, many.out, error))
            many.err += Complaint("line " + std::to_string(n), error);
    }
    return many;
}

const ManyLines& TheManyLines()
{
    static const ManyLines many = MakeManyLines();
    return many;
}

// Where two long texts first differ, as a line number.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    const std::size_t lineStart = expected.rfind('\n', i == 0 ? 0 : i - 1);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    return "first difference in line " +
           std::to_string(std::count(expected.begin(), expected.begin() + from, '\n') + 1) +
           ": expected \"" + expected.substr(from, 60) + "\", got \"" + actual.substr(from, 60) +
           "\"";
}

class SchemeToolManyLines : public testing::TestWithParam<bool> {};

TEST_P(SchemeToolManyLines, PrintsEveryLineInOrder)
{
    const ManyLines& many = TheManyLines();
    ASSERT_GT(many.input.size(), 2u << 20);  // two reads and more
    const ToolResult result = RunTool({.input = many.input, .inputThroughPipe = GetParam()});

    EXPECT_TRUE(result.out == many.out) << FirstDifference(result.out, many.out);
    EXPECT_TRUE(result.err == many.err) << FirstDifference(result.err, many.err);
    EXPECT_EQ(result.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Input, SchemeToolManyLines, testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "ThroughAPipe" : "FromAFile");
                         });

// Someone typing codes (or a program asking one at a time) gets each answer
// while the input is still open.
TEST(SchemeToolStreaming, AnswersEachLineBeforeTheInputEnds)
{
    int toTool[2], fromTool[2];
    // Close-on-exec, so the tool holds no end of its own input open.
    ASSERT_EQ(::pipe2(toTool, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(fromTool, O_CLOEXEC), 0);
    const pid_t pid = huevora::test::SpawnTool({}, toTool[0], fromTool[1], STDERR_FILENO);
    ::close(toTool[0]);
    ::close(fromTool[1]);

    const auto ask = [&](const std::string& question) {
        EXPECT_EQ(::write(toTool[1], question.data(), question.size()),
                  static_cast<ssize_t>(question.size()));
        std::string answer;
        while (answer.empty() || answer.back() != '\n') {
            pollfd ready{fromTool[0], POLLIN, 0};
            // Generous: only a tool that waits for the end of input misses it.
            if (::poll(&ready, 1, 20000) != 1)
                break;
            char buffer[256];
            const ssize_t n = ::read(fromTool[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        return answer;
    };
    EXPECT_EQ(ask("#FF0000\n"), kRed);
    EXPECT_EQ(ask("#336699\n"), kSteel);

    ::close(toTool[1]);
    char rest;
    EXPECT_EQ(::read(fromTool[0], &rest, 1), 0);
    ::close(fromTool[0]);
    EXPECT_EQ(huevora::test::WaitForTool(pid), 0);
}

}  // namespace
