// huevora-scheme: the colour scheme of HTML hex colour codes, for scripts and
// for designers who want the scheme without the window.

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/uio.h>
#include <unistd.h>

#include <huevora/colour.h>
#include <huevora/palette_io.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "format_line.h"
#include "line_reader.h"
#include "options.h"
#include "ordered_pipeline.h"
#include "output.h"

namespace {

using huevora::ColourWhen;
using huevora::MessageWithFullStop;
using huevora::SchemeFormat;
using huevora::SchemeRun;

// Bytes of an input line kept at the most. No colour is longer than
// kLongestColorText bytes, so a longer line is bad whatever follows (the
// one byte more keeps it too long for the reader), and its complaint quotes
// only kLongestQuote bytes of it: holding more of it would only cost
// memory, which a line of many gigabytes (or /dev/zero) would exhaust.
constexpr std::size_t kLongestLineKept = huevora::kLongestColorText + 1;
static_assert(kLongestLineKept > huevora::kLongestQuote + 28);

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
    std::string rest(huevora::kSchemeToolSynopsis);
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
    SchemeWriter(const SchemeRun& format, const huevora::SchemeChanges& changes)
        : format_(format), changes_(changes), out_(STDOUT_FILENO)
    {
    }

    void Start() { huevora::AppendStart(format_, changes_, out_.Text()); }

    bool Failed() const { return out_.WriteError() != 0; }

    void Code(std::string_view code, std::string_view where, unsigned long long number)
    {
        if (!huevora::FormatLine(format_, code, out_.Text(), error_, changes_)) {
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
    const huevora::SchemeChanges& changes_;
    huevora::OutputBuffer out_;
    std::string error_;
    bool allGood_ = true;
};

int SchemeOfArguments(SchemeRun& format, const huevora::SchemeChanges& changes,
                      const std::vector<std::pair<int, std::string_view>>& codes)
{
    format.severalCodes = codes.size() > 1;
    SchemeWriter writer(format, changes);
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
int SchemeOfLinesInParallel(const SchemeRun& format, const huevora::SchemeChanges& changes)
{
    std::string start;
    huevora::AppendStart(format, changes, start);
    if (const int error = huevora::WriteAll(STDOUT_FILENO, start); error != 0) {
        ComplainOfStream(Stream::Output, error);
        return 1;
    }
    huevora::PipelineOptions options;
    options.chunkBytes = kLineLimits.chunkBytes;
    options.maxLineBytes = kLineLimits.maxLineBytes;
    // A table of codes, the common case, needs nothing of the general path.
    if (changes.fixRatio) {
        // Each line is a search of some milliseconds: a few lines a chunk keep
        // both threads busy and the answers coming.
        options.maxLinesPerChunk = 8;
    } else if (format.format == SchemeFormat::Plain && !format.options.contrast &&
               !format.terminalColour && changes.vision == huevora::ColourVision::Typical &&
               changes.row.kind == huevora::RowChoice::Kind::Scheme) {
        options.inPlace = {huevora::WritePlainLine, huevora::kPlainLineBytes};
    } else {
        // About half a megabyte of output a chunk, whatever the format writes
        // for a line (a contrast table is ten times a plain line): the chunks
        // in flight keep the memory flat and small, and in the caches.
        std::string sample;
        std::string sampleError;
        if (huevora::FormatLine(format, "#336699", sample, sampleError, changes) && !sample.empty())
            options.maxLinesPerChunk = std::clamp<std::size_t>(
                (std::size_t{512} << 10) / sample.size(), 64, options.maxLinesPerChunk);
    }
    const huevora::PipelineResult result = huevora::RunOrderedPipeline(
        STDIN_FILENO, STDOUT_FILENO,
        [&format, &changes](std::string_view line, std::string& out, std::string& error) {
            return huevora::FormatLine(format, line, out, error, changes);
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

int SchemeOfStandardInput(SchemeRun& format, const huevora::SchemeChanges& changes)
{
    if (!DependsOnCount(format))
        return SchemeOfLinesInParallel(format, changes);

    // One code or several: the first line waits for the second, so these
    // formats keep to one thread.
    SchemeWriter writer(format, changes);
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

bool ColourWanted(ColourWhen when)
{
    if (when != ColourWhen::Auto)
        return when == ColourWhen::Always;
    // https://no-color.org: set and not empty means no colour.
    const char* noColor = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0');
}

// --help and --version: the text, or the complaint of a failed write.
int PrintAndExit(std::string_view text)
{
    if (const int error = huevora::WriteAll(STDOUT_FILENO, text); error != 0) {
        ComplainOfStream(Stream::Output, error);
        return 1;
    }
    return 0;
}

// Which -f palette formats are bytes no terminal should be sent.
bool IsBinary(huevora::PaletteFileFormat format)
{
    using huevora::PaletteFileFormat;
    return format == PaletteFileFormat::Ase || format == PaletteFileFormat::Aco ||
           format == PaletteFileFormat::Kpl;
}

// The codes of a palette file's colours, in order; a file that cannot be
// read (or is larger than any palette) gets one complaint naming it.
std::optional<std::vector<std::string>> PaletteCodes(const std::string& path)
{
    const auto fail = [&path](std::string_view reason) {
        Complain(path, MessageWithFullStop(std::string(reason)));
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail("is a folder, not a palette");
    }
    // Read whole, at most one byte beyond the cap (also from a pipe).
    std::string bytes;
    char chunk[65536];
    while (bytes.size() <= huevora::kMaxPaletteBytes) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return fail(std::strerror(error));
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    try {
        const huevora::TPaletteRead read = huevora::ReadPaletteFile(bytes);
        if (read.alphaDropped)
            Complain(path, "colors that are not opaque are read without their alpha.");
        if (read.skipped > 0)
            Complain(path, huevora::MessageWithFullStop(huevora::SkippedPropertiesText(
                               read.skipped, read.firstSkippedLine)));
        std::vector<std::string> codes;
        codes.reserve(read.palette.entries.size());
        for (const huevora::TPaletteEntry& entry : read.palette.entries)
            codes.push_back(huevora::RgbToHtml(huevora::ColorToRgb(entry.colour)));
        return codes;
    } catch (const huevora::EPaletteError& error) {
        return fail(error.what());
    }
}

// -f ase and the like: every scheme gathered as the gpl format writes it,
// read back into entries, and written once as the whole file the format
// needs (their counts and zips come before the colours).
int SchemePalette(SchemeRun& format, const huevora::SchemeChanges& changes,
                  huevora::PaletteFileFormat palette,
                  const std::vector<std::pair<int, std::string_view>>& codes, bool fromInput)
{
    std::string gpl;
    huevora::AppendStart(format, changes, gpl);
    std::string error;
    bool allGood = true;
    const auto add = [&](std::string_view code, std::string_view where, unsigned long long number) {
        if (!huevora::FormatLine(format, code, gpl, error, changes)) {
            allGood = false;
            Complain(std::string(where) + std::to_string(number), error);
        }
    };
    if (fromInput) {
        huevora::LineReader in(STDIN_FILENO, kLineLimits, [] {});
        std::string_view line;
        unsigned long long number = 0;
        while (in.Next(line))
            add(line, "line ", ++number);
        if (in.ReadError() != 0) {
            ComplainOfStream(Stream::Input, in.ReadError());
            allGood = false;
        }
    } else {
        for (const auto& [position, code] : codes)
            add(code, "argument ", static_cast<unsigned long long>(position));
    }
    std::string file;
    try {
        // The gpl format's own name and entries, so both formats agree.
        const huevora::TPalette read = huevora::ReadGimpPalette(gpl);
        file = huevora::WritePaletteFile(palette, read.name, read.entries);
    } catch (const huevora::EPaletteError& refused) {
        Complain(MessageWithFullStop(refused.what()));
        return 1;
    }
    if (const int writeError = huevora::WriteAll(STDOUT_FILENO, file); writeError != 0) {
        ComplainOfStream(Stream::Output, writeError);
        return 1;
    }
    return allGood ? 0 : 1;
}

int Run(int argc, char* argv[])
{
    huevora::SchemeToolOptions options = huevora::ParseSchemeToolOptions(argc, argv);
    switch (options.action) {
    case huevora::SchemeToolOptions::Action::UsageError: return UsageError(options.text);
    case huevora::SchemeToolOptions::Action::Print: return PrintAndExit(options.text);
    case huevora::SchemeToolOptions::Action::Run: break;
    }
    SchemeRun& format = options.format;
    format.terminalColour = format.format == SchemeFormat::Plain && ColourWanted(options.colour);

    if (options.palette && IsBinary(*options.palette) && ::isatty(STDOUT_FILENO) == 1)
        return UsageError(
            "ase, aco and kpl files are binary and not written to a terminal; "
            "send standard output to a file or a pipe");
    std::vector<std::string> paletteCodes;
    if (options.paletteIn) {
        std::optional<std::vector<std::string>> read = PaletteCodes(*options.paletteIn);
        if (!read)
            return 1;
        paletteCodes = std::move(*read);
        for (std::size_t k = 0; k < paletteCodes.size(); ++k)
            options.codes.emplace_back(static_cast<int>(k + 1), paletteCodes[k]);
        if (options.codes.empty() && !options.palette) {
            // An empty palette gives no schemes, not a read of standard input.
            std::string start;
            huevora::AppendStart(format, options.changes, start);
            return PrintAndExit(start);
        }
    }
    std::string randomCode;
    if (options.random) {
        randomCode = huevora::RgbToHtml(huevora::RandomPrimary(
            options.seed ? *options.seed : huevora::MillisecondsSinceMidnightUtc()));
        options.codes = {{0, randomCode}};
    }
    if (options.palette)
        return SchemePalette(format, options.changes, *options.palette, options.codes,
                             options.codes.empty() && !options.paletteIn);
    if (options.random)
        return SchemeOfArguments(format, options.changes, options.codes);
    // Like cat, "--" alone still reads standard input.
    if (options.codes.empty())
        return SchemeOfStandardInput(format, options.changes);
    return SchemeOfArguments(format, options.changes, options.codes);
}

}  // namespace

int main(int argc, char* argv[])
{
    // A file-size limit (ulimit -f) reached must fail the write that met
    // it, reported as any write error is; by default the signal kills the
    // program without a word. SIGPIPE keeps its default: a reader that has
    // gone is the ordinary end of a filter.
    std::signal(SIGXFSZ, SIG_IGN);
    // Out of memory (or a thread that will not start) anywhere outside the
    // line loops, which say at which line they stopped.
    try {
        return Run(argc, argv);
    } catch (...) {
        ComplainOfFailure(std::current_exception(), 0);
        return 1;
    }
}
