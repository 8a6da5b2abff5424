// huevora-scheme: the colour scheme of HTML hex colour codes, for scripts and
// for designers who want the scheme without the window.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <getopt.h>
#include <sys/uio.h>
#include <unistd.h>

#include <huevora/colour.h>

#include "format_line.h"
#include "line_reader.h"
#include "ordered_pipeline.h"
#include "output.h"

#ifndef HUEVORA_SITE_ADDRESS
#error "HUEVORA_SITE_ADDRESS must be defined by the build"
#endif
#ifndef HUEVORA_VERSION_TEXT
#error "HUEVORA_VERSION_TEXT must be defined by the build"
#endif

namespace {

using huevora::CssNotation;
using huevora::MessageWithFullStop;
using huevora::SchemeFormat;
using huevora::SchemeRun;

// Bytes of an input line kept at the most. No code is longer than 28 bytes
// (seven characters of at most four bytes each), so a longer line is bad
// whatever follows, and its complaint quotes only kLongestQuote bytes of
// it: holding more of it would only cost memory, which a line of many
// gigabytes (or /dev/zero) would exhaust.
constexpr std::size_t kLongestLineKept = 2 * huevora::kLongestQuote;
static_assert(kLongestLineKept > huevora::kLongestQuote + 28);

constexpr std::string_view kSynopsis =
    "Usage: huevora-scheme [OPTION]... [--] [CODE]...\n"
    "  or:  huevora-scheme [OPTION]... --random [--seed=N]\n";

constexpr std::string_view kHelpText =
    "\n"
    "Print the colour scheme of each HTML hex colour CODE: the colour itself, a\n"
    "lighter or darker shade, two companion colours and two greys, in that order.\n"
    "\n"
    "A CODE is #RRGGBB or #RGB (any first character may stand for '#'),\n"
    "RRGGBB or RGB; the digits may be upper or lower case.\n"
    "With no CODE, read one code per line from standard input; a trailing\n"
    "\"\\n\" or \"\\r\\n\" ends a line, nothing else is trimmed (but a UTF-8\n"
    "byte-order mark at the very start of the input is skipped).\n"
    "\n"
    "  -f, --format=FORMAT  plain (the default), css, json, gpl or html; see below\n"
    "      --contrast       (plain, json) the WCAG 2 contrast ratio of every pair\n"
    "                       of the six colours\n"
    "      --random         the scheme of a random primary, drawn as the window's\n"
    "                       \"Create random color\" button draws it; takes no CODE\n"
    "                       and reads no standard input\n"
    "      --seed=N         draw from seed N (0..4294967295) instead of the\n"
    "                       milliseconds since midnight UTC; implies --random\n"
    "      --notation=N     (css, json) write each colour as hex (the default,\n"
    "                       #336699), rgb (rgb(51, 102, 153)), hsl or oklch\n"
    "      --color[=WHEN]   (plain) show each code on a block of its own colour:\n"
    "                       auto (the default: when standard output is a terminal\n"
    "                       and NO_COLOR is unset or empty), always (also a bare\n"
    "                       --color) or never\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "  --                   end the options: every later argument is a CODE, even\n"
    "                       one starting with '-' such as -FF0000. A lone '-' is a\n"
    "                       CODE too.\n"
    "\n"
    "Formats, for #336699:\n"
    "  plain  one line of six codes:\n"
    "           #336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
    "         with --contrast, a table under each line: the ratio of the row's\n"
    "         colour against the column's, two decimals, marked AA (>= 4.5) or\n"
    "         AAA (>= 7) when it passes for normal text; an empty line ends it.\n"
    "         The mark judges the exact ratio, so a 4.499 shown as 4.50 has none.\n"
    "           #336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
    "                    #336699    #4D99E6    #998832    #E6B34D    #666666  ...\n"
    "           #336699   1.00       2.00       1.69       3.12       1.04    ...\n"
    "           ... (six rows)\n"
    "  css    a block of six custom properties, for one CODE on :root:\n"
    "           :root {\n"
    "             --huevora-primary: #336699;\n"
    "             --huevora-shade: #4D99E6;\n"
    "             --huevora-companion-1: #998832;\n"
    "             --huevora-companion-2: #E6B34D;\n"
    "             --huevora-contrast-grey: #666666;\n"
    "             --huevora-equal-grey: #999999;\n"
    "           }\n"
    "         for several CODEs (arguments or lines), one block for each, on the\n"
    "         class named after its primary: .huevora-336699 { ... }\n"
    "  json   JSON Lines, one object for each CODE; \"input\" is the CODE as\n"
    "         given (with --random, the drawn primary); --contrast adds\n"
    "         \"contrast\", the 6x6 matrix of ratios:\n"
    "           {\"input\":\"#336699\",\"colors\":[\"#336699\",\"#4D99E6\",\"#998832\",\n"
    "           \"#E6B34D\",\"#666666\",\"#999999\"]}   (on one line)\n"
    "  gpl    one GIMP palette (GIMP, Inkscape, Krita) for all CODEs, six entries\n"
    "         each, six columns:\n"
    "           GIMP Palette\n"
    "           Name: Huevora scheme\n"
    "           Columns: 6\n"
    "           51 102 153<TAB>#336699 primary\n"
    "           77 153 230<TAB>#4D99E6 shade   ... then companion 1, companion 2,\n"
    "                                          contrast grey, equal grey\n"
    "  html   the page the window's \"Export colors to HTML file\" writes, byte\n"
    "         for byte: for one CODE exactly that file (no line break at the\n"
    "         end); for several, one page a line.\n"
    "           <html><head><title>Colors created by Huevora</title>...</html>\n"
    "\n"
    "A bad CODE is reported on standard error as \"argument N\" (counting every\n"
    "argument) or \"line N\" and the others are still printed. The report quotes\n"
    "at most 32 bytes of it, control characters and bytes that are not UTF-8\n"
    "written as escapes (\\r, \\x1B).\n"
    "Exit status: 0 if every CODE was good, 1 if one was not or input or\n"
    "output failed, 2 for a usage error (an unknown option, a bad value for\n"
    "--format, --seed, --color or --notation, --contrast with css, gpl or\n"
    "html, --notation with plain, gpl or html, a CODE with --random); a usage\n"
    "error prints nothing on standard output.\n";

constexpr std::string_view kProgram = "huevora-scheme: ";

// Writes "huevora-scheme: " + the parts + "\n" as one line to standard
// error, in one write and with nothing allocated, so that it still works
// when memory has run out.
void Complain(std::initializer_list<std::string_view> parts)
{
    iovec pieces[8];
    std::size_t count = 0;
    const auto add = [&](std::string_view text) {
        if (count < std::size(pieces))
            pieces[count++] = {const_cast<char*>(text.data()), text.size()};
    };
    add(kProgram);
    for (const std::string_view part : parts)
        add(part);
    add("\n");
    // Nothing sensible is left to do when standard error fails too; a short
    // write of a complaint is not worth a retry loop.
    while (::writev(STDERR_FILENO, pieces, static_cast<int>(count)) < 0 && errno == EINTR) {
    }
}

void Complain(std::string_view where, std::string_view message)
{
    Complain({where, ": ", message});
}

void Complain(std::string_view text)
{
    Complain({text});
}

// A usage error: the complaint, the synopsis, and where to read more.
int UsageError(const std::string& text)
{
    Complain(text);
    std::string rest(kSynopsis);
    rest += "Try 'huevora-scheme --help' for more information.\n";
    (void)huevora::WriteAll(STDERR_FILENO, rest);
    return 2;
}

// "cannot read standard input" or "cannot write standard output" and why.
enum class Stream { Input, Output };
void ComplainOfStream(Stream stream, int error)
{
    Complain(
        stream == Stream::Input ? "cannot read standard input" : "cannot write standard output",
        MessageWithFullStop(std::strerror(error)));
}

// What ended a run early, for the complaint: bad_alloc's what() says less.
std::string FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Reports what ended a run early at line `line` (0: at no line): everything
// before it is done, it and the rest of the input are not.
void ComplainOfFailure(const std::exception_ptr& failure, unsigned long long line)
{
    const std::string text = FailureText(failure) + "; stopped here, the rest is not done.";
    if (line == 0) {
        Complain(text);
        return;
    }
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, line).ptr;
    Complain(
        {"line ", std::string_view(number, static_cast<std::size_t>(end - number)), ": ", text});
}

// Reports a bad code after handing on the good lines before it, so both
// streams keep their order when they share a terminal. Once standard output
// has failed, that failure is the one thing left to report.
void ReportBadCode(huevora::OutputBuffer& out, std::string_view where, std::string_view message)
{
    out.Flush();
    if (out.WriteError() == 0)
        Complain(where, message);
}

int Finish(huevora::OutputBuffer& out, bool allGood)
{
    out.Flush();
    if (out.WriteError() != 0) {
        ComplainOfStream(Stream::Output, out.WriteError());
        return 1;
    }
    return allGood ? 0 : 1;
}

// Reads codes and writes their lines: the one place that knows about
// positions and order. Formatting itself is FormatLine's.
class SchemeWriter {
public:
    explicit SchemeWriter(const SchemeRun& format) : format_(format), out_(STDOUT_FILENO) {}

    void Start() { huevora::AppendSchemeStart(format_, out_.Text()); }

    bool Failed() const { return out_.WriteError() != 0; }

    void Code(std::string_view code, std::string_view where, unsigned long long number)
    {
        if (!huevora::FormatLine(format_, code, out_.Text(), error_)) {
            allGood_ = false;
            ReportBadCode(out_, std::string(where) + std::to_string(number), error_);
        }
        out_.FlushIfFull();
    }

    void Flush() { out_.Flush(); }
    void InputFailed() { allGood_ = false; }
    int Finish() { return ::Finish(out_, allGood_); }

private:
    const SchemeRun& format_;
    huevora::OutputBuffer out_;
    std::string error_;
    bool allGood_ = true;
};

int SchemeOfArguments(SchemeRun& format, const std::vector<std::pair<int, std::string_view>>& codes)
{
    format.severalCodes = codes.size() > 1;
    SchemeWriter writer(format);
    writer.Start();
    for (const auto& [position, code] : codes) {
        if (writer.Failed())
            break;
        writer.Code(code, "argument ", static_cast<unsigned long long>(position));
    }
    return writer.Finish();
}

// Whether the output of one code differs from that of each of several.
bool DependsOnCount(const SchemeRun& format)
{
    return format.format == SchemeFormat::Css || format.format == SchemeFormat::Html;
}

constexpr huevora::ChunkLimits kLineLimits{.maxLineBytes = kLongestLineKept};

// Every line on its own: formatted on both cores and written in input order,
// each bad line reported after the output of the lines before it.
int SchemeOfLinesInParallel(const SchemeRun& format)
{
    std::string start;
    huevora::AppendSchemeStart(format, start);
    if (const int error = huevora::WriteAll(STDOUT_FILENO, start); error != 0) {
        ComplainOfStream(Stream::Output, error);
        return 1;
    }
    huevora::PipelineOptions options;
    options.chunkBytes = kLineLimits.chunkBytes;
    options.maxLineBytes = kLineLimits.maxLineBytes;
    // A table of codes, the common case, needs nothing of the general path.
    if (format.format == SchemeFormat::Plain && !format.options.contrast &&
        !format.terminalColour) {
        options.inPlace = {huevora::WritePlainLine, huevora::kPlainLineBytes};
    } else {
        // About half a megabyte of output a chunk, whatever the format writes
        // for a line (a contrast table is ten times a plain line): the chunks
        // in flight keep the memory flat and small, and in the caches.
        std::string sample;
        std::string sampleError;
        if (huevora::FormatLine(format, "#336699", sample, sampleError) && !sample.empty())
            options.maxLinesPerChunk = std::clamp<std::size_t>(
                (std::size_t{512} << 10) / sample.size(), 64, options.maxLinesPerChunk);
    }
    const huevora::PipelineResult result = huevora::RunOrderedPipeline(
        STDIN_FILENO, STDOUT_FILENO,
        [&format](std::string_view line, std::string& out, std::string& error) {
            return huevora::FormatLine(format, line, out, error);
        },
        [](unsigned long long lineNumber, std::string_view message) {
            Complain("line " + std::to_string(lineNumber), message);
        },
        options);
    if (result.failure) {
        ComplainOfFailure(result.failure, result.failedLine);
        return 1;
    }
    bool allGood = result.allGood;
    if (result.readError != 0) {
        ComplainOfStream(Stream::Input, result.readError);
        allGood = false;
    }
    if (result.writeError != 0) {
        ComplainOfStream(Stream::Output, result.writeError);
        return 1;
    }
    return allGood ? 0 : 1;
}

// The lines of `in`, each numbered in `lineNumber` once it is done.
int SchemeOfLines(SchemeRun& format, SchemeWriter& writer, huevora::LineReader& in,
                  unsigned long long& lineNumber)
{
    std::string_view line;
    // Where one code is printed differently from several, the first line
    // waits until the second line or the end of the input settles which.
    std::optional<std::string> first;
    if (in.Next(line)) {
        first.emplace(line);
        format.severalCodes = in.Next(line);
        writer.Start();
        writer.Code(*first, "line ", lineNumber + 1);
        ++lineNumber;
        if (format.severalCodes && !writer.Failed()) {
            writer.Code(line, "line ", lineNumber + 1);
            ++lineNumber;
        }
    } else {
        writer.Start();
    }
    while (!writer.Failed() && in.Next(line)) {
        writer.Code(line, "line ", lineNumber + 1);
        ++lineNumber;
    }
    if (in.ReadError() != 0) {
        writer.Flush();
        ComplainOfStream(Stream::Input, in.ReadError());
        writer.InputFailed();
    }
    return writer.Finish();
}

int SchemeOfStandardInput(SchemeRun& format)
{
    if (!DependsOnCount(format))
        return SchemeOfLinesInParallel(format);

    // One code or several: the first line waits for the second, so these
    // formats keep to one thread.
    SchemeWriter writer(format);
    huevora::LineReader in(STDIN_FILENO, kLineLimits, [&writer] { writer.Flush(); });
    unsigned long long lineNumber = 0;
    try {
        return SchemeOfLines(format, writer, in, lineNumber);
    } catch (...) {
        // What is written stays written; the complaint says where it ended.
        writer.Flush();
        ComplainOfFailure(std::current_exception(), lineNumber + 1);
        return 1;
    }
}

// A whole decimal number 0..4294967295: digits only, no sign or blank.
std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// The value of `text` in a table of names, or nothing.
template <typename T, std::size_t N>
std::optional<T> Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view text)
{
    for (const auto& [name, value] : table)
        if (text == name)
            return value;
    return std::nullopt;
}

std::optional<SchemeFormat> ParseFormat(std::string_view text)
{
    static constexpr std::pair<std::string_view, SchemeFormat> kFormats[] = {
        {"plain", SchemeFormat::Plain}, {"css", SchemeFormat::Css},   {"json", SchemeFormat::Json},
        {"gpl", SchemeFormat::Gpl},     {"html", SchemeFormat::Html},
    };
    return Lookup(kFormats, text);
}

std::optional<CssNotation> ParseNotation(std::string_view text)
{
    static constexpr std::pair<std::string_view, CssNotation> kNotations[] = {
        {"hex", CssNotation::Hex},
        {"rgb", CssNotation::Rgb},
        {"hsl", CssNotation::Hsl},
        {"oklch", CssNotation::Oklch},
    };
    return Lookup(kNotations, text);
}

enum class ColourWhen { Auto, Always, Never };

std::optional<ColourWhen> ParseColourWhen(std::string_view text)
{
    static constexpr std::pair<std::string_view, ColourWhen> kWhens[] = {
        {"auto", ColourWhen::Auto},
        {"always", ColourWhen::Always},
        {"never", ColourWhen::Never},
    };
    return Lookup(kWhens, text);
}

bool ColourWanted(ColourWhen when)
{
    if (when != ColourWhen::Auto)
        return when == ColourWhen::Always;
    // https://no-color.org: set and not empty means no colour.
    const char* noColor = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0');
}

enum LongOnly : int {
    kContrast = 0x100,
    kRandom,
    kSeed,
    kColor,
    kNotation,
    kHelp,
    kVersion,
};

// --color's value is optional, GNU style: a bare --color means always, and
// the next argument is never taken as its value.
const option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"contrast", no_argument, nullptr, kContrast},
    {"random", no_argument, nullptr, kRandom},
    {"seed", required_argument, nullptr, kSeed},
    {"color", optional_argument, nullptr, kColor},
    {"notation", required_argument, nullptr, kNotation},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// --help and --version: the text, or the complaint of a failed write.
int PrintAndExit(std::string_view text)
{
    if (const int error = huevora::WriteAll(STDOUT_FILENO, text); error != 0) {
        ComplainOfStream(Stream::Output, error);
        return 1;
    }
    return 0;
}

// Why getopt_long refused `argument` (the whole word as typed).
std::string RefusedOption(std::string_view argument)
{
    if (argument.starts_with("--")) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        std::string matches;
        int count = 0;
        for (const option* o = kOptions; o->name != nullptr; ++o) {
            if (std::string_view(o->name).starts_with(name)) {
                matches += count++ == 0 ? " (--" : ", --";
                matches += o->name;
            }
        }
        if (count > 1)
            return "ambiguous option '" + std::string(argument) + "'" + matches + ")";
        if (count == 1 && argument.find('=') != std::string_view::npos)
            return "option '" + std::string(argument) + "' takes no value";
    }
    return "unknown option '" + std::string(argument) + "'";
}

int Run(int argc, char* argv[])
{
    SchemeRun format;
    format.options.siteAddress = HUEVORA_SITE_ADDRESS;
    bool notationGiven = false;
    ColourWhen colourWhen = ColourWhen::Auto;
    bool random = false;
    std::optional<std::uint32_t> seed;
    // Codes with their place among all the arguments, for the complaints.
    std::vector<std::pair<int, std::string_view>> codes;

    // '-': every argument is seen in order (a code comes back as 1), so a
    // code's place is known and options count wherever they stand before
    // "--". ':': a missing value is told apart from an unknown option.
    opterr = 0;
    for (;;) {
        const int at = optind;  // the argument getopt_long looks at now
        const int option = getopt_long(argc, argv, "-:f:", kOptions, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 1: codes.emplace_back(optind - 1, optarg); break;
        case 'f':
            if (const auto parsed = ParseFormat(optarg))
                format.format = *parsed;
            else
                return UsageError("unknown format '" + std::string(optarg) +
                                  "' (plain, css, json, gpl or html)");
            break;
        case kContrast: format.options.contrast = true; break;
        case kRandom: random = true; break;
        case kSeed:
            seed = ParseSeed(optarg);
            if (!seed)
                return UsageError("bad seed '" + std::string(optarg) +
                                  "' (a whole number 0..4294967295)");
            random = true;
            break;
        case kColor:
            if (optarg == nullptr)
                colourWhen = ColourWhen::Always;
            else if (const auto parsed = ParseColourWhen(optarg))
                colourWhen = *parsed;
            else
                return UsageError("bad value '" + std::string(optarg) +
                                  "' for --color (auto, always or never)");
            break;
        case kNotation:
            if (const auto parsed = ParseNotation(optarg))
                format.options.notation = *parsed;
            else
                return UsageError("bad value '" + std::string(optarg) +
                                  "' for --notation (hex, rgb, hsl or oklch)");
            notationGiven = true;
            break;
        case kHelp: return PrintAndExit(std::string(kSynopsis) + std::string(kHelpText));
        case kVersion: return PrintAndExit("huevora-scheme " HUEVORA_VERSION_TEXT "\n");
        case ':': return UsageError("option '" + std::string(argv[at]) + "' needs a value");
        default: return UsageError(RefusedOption(argv[at]));
        }
    }
    for (int i = optind; i < argc; ++i)
        codes.emplace_back(i, argv[i]);

    if (format.options.contrast && format.format != SchemeFormat::Plain &&
        format.format != SchemeFormat::Json)
        return UsageError("--contrast works with the plain and json formats only");
    // Even --notation=hex: a notation the format cannot show is a mistake
    // worth telling, whichever it is.
    if (notationGiven && format.format != SchemeFormat::Css && format.format != SchemeFormat::Json)
        return UsageError("--notation works with the css and json formats only");
    if (random && !codes.empty())
        return UsageError("--random takes no CODE (argument " +
                          std::to_string(codes.front().first) + ")");
    format.terminalColour = format.format == SchemeFormat::Plain && ColourWanted(colourWhen);

    if (random) {
        const std::string code = huevora::RgbToHtml(
            huevora::RandomPrimary(seed ? *seed : huevora::MillisecondsSinceMidnightUtc()));
        return SchemeOfArguments(format, {{0, code}});
    }
    // Like cat, "--" alone still reads standard input.
    if (codes.empty())
        return SchemeOfStandardInput(format);
    return SchemeOfArguments(format, codes);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Out of memory (or a thread that will not start) anywhere outside the
    // line loops, which say at which line they stopped.
    try {
        return Run(argc, argv);
    } catch (...) {
        ComplainOfFailure(std::current_exception(), 0);
        return 1;
    }
}
