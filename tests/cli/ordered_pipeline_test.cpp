// The ordered pipeline on real files and pipes, with a formatter whose output
// shows which line it came from: order, line ends, the place of each
// complaint in the output, long lines, failures and interactive answers.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ordered_pipeline.h"

namespace {

using huevora::PipelineOptions;
using huevora::PipelineResult;
using huevora::RunOrderedPipeline;

// "<line>\n" for a good line; a line starting with "bad" is refused.
bool Bracket(std::string_view line, std::string& out, std::string& error)
{
    if (line.substr(0, 3) == "bad") {
        error = "no: " + std::string(line);
        return false;
    }
    out += '<';
    out += line;
    out += ">\n";
    return true;
}

// Bracket's text written in place, for lines of up to three bytes that do
// not start with "bad"; the others are left to Bracket, so runs with it mix
// the two paths and must give exactly Bracket's output.
std::size_t BracketInPlace(std::string_view line, char* out)
{
    if (line.size() > 3 || line.substr(0, 3) == "bad")
        return 0;
    out[0] = '<';
    line.copy(out + 1, line.size());
    out[line.size() + 1] = '>';
    out[line.size() + 2] = '\n';
    return line.size() + 3;
}

PipelineOptions WithInPlace(PipelineOptions options)
{
    options.inPlace = {BracketInPlace, 6};
    return options;
}

struct Report {
    unsigned long long line;
    std::string message;
    long long outputBefore;  // bytes of output on disk when the report came
    friend bool operator==(const Report&, const Report&) = default;
};

void PrintTo(const Report& r, std::ostream* os)
{
    *os << "{line " << r.line << ", \"" << r.message << "\", after " << r.outputBefore << " bytes}";
}

// A file in the temporary folder, removed again at the end.
class TempFile {
public:
    explicit TempFile(const std::string& content = {})
    {
        char name[] = "/tmp/huevora-pipeline-XXXXXX";
        fd_ = ::mkstemp(name);
        name_ = name;
        if (!content.empty()) {
            EXPECT_EQ(::write(fd_, content.data(), content.size()),
                      static_cast<ssize_t>(content.size()));
        }
        ::lseek(fd_, 0, SEEK_SET);
    }
    ~TempFile()
    {
        ::close(fd_);
        ::unlink(name_.c_str());
    }
    int Fd() const { return fd_; }
    std::string Content() const
    {
        std::string text;
        char buffer[65536];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(fd_, buffer, sizeof buffer, at)) > 0; at += n)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    int fd_ = -1;
    std::string name_;
};

struct Outcome {
    PipelineResult result;
    std::string output;
    std::vector<Report> reports;
};

Outcome RunOn(const std::string& input, const PipelineOptions& options)
{
    TempFile in(input), out;
    Outcome run;
    run.result = RunOrderedPipeline(
        in.Fd(), out.Fd(), Bracket,
        [&](unsigned long long line, std::string_view message) {
            struct stat st {};
            ::fstat(out.Fd(), &st);
            run.reports.push_back({line, std::string(message), static_cast<long long>(st.st_size)});
        },
        options);
    run.output = out.Content();
    return run;
}

struct LinesCase {
    const char* name;
    std::string input;
    std::string output;
    std::vector<Report> reports;
};

void PrintTo(const LinesCase& row, std::ostream* os)
{
    *os << row.name;
}

const LinesCase kLines[] = {
    {"TwoLines", "a\nb\n", "<a>\n<b>\n", {}},
    {"CrLfEndsALine", "a\r\nb\r\n", "<a>\n<b>\n", {}},
    {"LastLineWithoutNewline", "a\nb", "<a>\n<b>\n", {}},
    {"LastLineKeepsItsCarriageReturn", "a\nb\r", "<a>\n<b\r>\n", {}},
    {"EmptyLinesAreLines", "\n\n", "<>\n<>\n", {}},
    {"NoInput", "", "", {}},
    {"BadLinesAfterTheOutputBeforeThem",
     "a\nbad1\nc\nbad2",
     "<a>\n<c>\n",
     {{2, "no: bad1", 4}, {4, "no: bad2", 8}}},
    {"BadFirstLine", "bad\nz\n", "<z>\n", {{1, "no: bad", 0}}},
};

// Tiny chunks and few of them, so that lines cross reads and workers wait
// for slots; the sizes the tool uses; and chunks cut by their line count.
// Each also with the in-place path.
const PipelineOptions kTiny{2, 2, 2};
const PipelineOptions kUsual{};
// A chunk cut after every line, however much one read brought.
const PipelineOptions kOneLineAChunk{.maxLinesPerChunk = 1};
const PipelineOptions kEveryOptions[] = {kTiny,
                                         kUsual,
                                         kOneLineAChunk,
                                         WithInPlace(kTiny),
                                         WithInPlace(kUsual),
                                         WithInPlace(kOneLineAChunk)};

class PipelineLines : public testing::TestWithParam<LinesCase> {};

TEST_P(PipelineLines, FormatsEveryLineInOrder)
{
    for (const PipelineOptions& options : kEveryOptions) {
        const Outcome run = RunOn(GetParam().input, options);
        const bool inPlace = options.inPlace.write != nullptr;
        EXPECT_EQ(run.output, GetParam().output)
            << "chunk " << options.chunkBytes << ", in place " << inPlace;
        EXPECT_EQ(run.reports, GetParam().reports)
            << "chunk " << options.chunkBytes << ", in place " << inPlace;
        EXPECT_EQ(run.result.allGood, GetParam().reports.empty());
        EXPECT_EQ(run.result.readError, 0);
        EXPECT_EQ(run.result.writeError, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Input, PipelineLines, testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PipelineOrder, ManyChunksComeOutInInputOrder)
{
    std::string input, output;
    std::vector<Report> reports;
    for (int k = 1; k <= 50000; ++k) {
        const std::string line = (k % 997 == 0 ? "bad" : "L") + std::to_string(k);
        input += line + "\n";
        if (k % 997 == 0)
            reports.push_back({static_cast<unsigned long long>(k), "no: " + line,
                               static_cast<long long>(output.size())});
        else
            output += "<" + line + ">\n";
    }
    for (const PipelineOptions& options :
         {PipelineOptions{64, 3, 2}, WithInPlace(PipelineOptions{64, 3, 2})}) {
        const Outcome run = RunOn(input, options);
        EXPECT_EQ(run.output, output);
        EXPECT_EQ(run.reports, reports);
        EXPECT_FALSE(run.result.allGood);
    }
}

// More short lines than a chunk takes at once: cut into several chunks,
// numbered on across them.
TEST(PipelineOrder, ManyShortBadLinesKeepTheirNumbers)
{
    std::string input;
    std::vector<Report> reports;
    for (int k = 1; k <= 40000; ++k) {
        input += "bad\n";
        reports.push_back({static_cast<unsigned long long>(k), "no: bad", 0});
    }
    input += "x\n";
    for (const PipelineOptions& options : {kUsual, WithInPlace(kUsual)}) {
        const Outcome run = RunOn(input, options);
        EXPECT_EQ(run.output, "<x>\n");
        EXPECT_EQ(run.reports, reports);
    }
}

TEST(PipelineOrder, LineLongerThanAChunk)
{
    const std::string longLine(1 << 20, 'x');
    for (const PipelineOptions& options :
         {PipelineOptions{16, 2, 2}, WithInPlace(PipelineOptions{16, 2, 2})}) {
        const Outcome run = RunOn("a\n" + longLine + "\nb\n", options);
        EXPECT_EQ(run.output, "<a>\n<" + longLine + ">\n<b>\n");
        EXPECT_TRUE(run.result.allGood);
    }
}

TEST(PipelineFailure, ReadErrorIsReported)
{
    const int dir = ::open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    TempFile out;
    int reports = 0;
    const PipelineResult result = RunOrderedPipeline(
        dir, out.Fd(), Bracket, [&](unsigned long long, std::string_view) { ++reports; });
    ::close(dir);
    EXPECT_EQ(result.readError, EISDIR);
    EXPECT_EQ(out.Content(), "");
    EXPECT_EQ(reports, 0);
}

// After a failed write nothing more is reported: the bad line's place in the
// output could not be shown.
TEST(PipelineFailure, WriteErrorStopsTheReports)
{
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    TempFile in("a\nbad\nc\n");
    int reports = 0;
    const PipelineResult result = RunOrderedPipeline(
        in.Fd(), full, Bracket, [&](unsigned long long, std::string_view) { ++reports; });
    ::close(full);
    EXPECT_EQ(result.writeError, ENOSPC);
    EXPECT_EQ(reports, 0);
}

// Memory running out while formatting ends the run in order: the lines
// before the failing one are written and reported, it and the rest are not,
// and the caller learns which line it was; nothing is thrown across.
TEST(PipelineFailure, FormatterExceptionEndsTheRunAtItsLine)
{
    const auto throwing = [](std::string_view line, std::string& text, std::string& error) -> bool {
        if (line == "boom")
            throw std::bad_alloc();
        return Bracket(line, text, error);
    };
    for (const PipelineOptions& options :
         {PipelineOptions{}, WithInPlace({}), PipelineOptions{4, 2, 2}}) {
        TempFile in("a\nbad\nboom\nc\n" + std::string(100, 'd') + "\n"), out;
        std::vector<unsigned long long> badLines;
        const PipelineResult result = RunOrderedPipeline(
            in.Fd(), out.Fd(), throwing,
            [&](unsigned long long line, std::string_view) { badLines.push_back(line); }, options);
        ASSERT_TRUE(result.failure);
        EXPECT_THROW(std::rethrow_exception(result.failure), std::bad_alloc);
        EXPECT_EQ(result.failedLine, 3u);
        EXPECT_EQ(out.Content(), "<a>\n");
        EXPECT_EQ(badLines, std::vector<unsigned long long>{2});
    }
}

// A line longer than the limit reaches the formatter cut to it, wherever it
// stands and however it is split into reads; the next line is whole.
TEST(PipelineLines, LongLinesAreCutToTheLimit)
{
    const std::string longLine(100000, 'x');
    PipelineOptions options{16, 2, 2};
    options.maxLineBytes = 5;
    for (const PipelineOptions& o : {options, WithInPlace(options)}) {
        const Outcome run = RunOn("abcdefgh\r\n" + longLine + "\nab\n" + longLine, o);
        EXPECT_EQ(run.output, "<abcde>\n<xxxxx>\n<ab>\n<xxxxx>\n");
    }
}

// A UTF-8 byte-order mark is dropped at the start of the input only.
TEST(PipelineLines, ByteOrderMarkAtTheStartIsSkipped)
{
    for (const PipelineOptions& options : {PipelineOptions{}, PipelineOptions{1, 2, 1}}) {
        EXPECT_EQ(RunOn("\xEF\xBB\xBF"
                        "a\n\xEF\xBB\xBF"
                        "b\n",
                        options)
                      .output,
                  "<a>\n<\xEF\xBB\xBF"
                  "b>\n");
        EXPECT_EQ(RunOn("\xEF\xBB"
                        "a\n",
                        options)
                      .output,
                  "<\xEF\xBB"
                  "a>\n");
        EXPECT_EQ(RunOn("\xEF\xBB\xBF", options).output, "");
    }
}

// What one read of the pipe gives within ten seconds.
std::string ReadSoon(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1)
        return "(nothing within 10 s)";
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "(end)";
}

// Someone typing lines gets each answer before typing the next.
TEST(PipelineInteractive, AnswersEachLineBeforeTheInputEnds)
{
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    std::vector<unsigned long long> badLines;
    PipelineResult result;
    std::thread run([&] {
        result = RunOrderedPipeline(
            in[0], out[1], Bracket,
            [&](unsigned long long line, std::string_view) { badLines.push_back(line); });
        ::close(out[1]);
    });
    ASSERT_EQ(::write(in[1], "first\n", 6), 6);
    EXPECT_EQ(ReadSoon(out[0]), "<first>\n");
    ASSERT_EQ(::write(in[1], "second\r\n", 8), 8);
    EXPECT_EQ(ReadSoon(out[0]), "<second>\n");
    ASSERT_EQ(::write(in[1], "bad\nlast", 8), 8);
    ::close(in[1]);
    EXPECT_EQ(ReadSoon(out[0]), "<last>\n");
    run.join();
    ::close(in[0]);
    ::close(out[0]);
    EXPECT_EQ(badLines, std::vector<unsigned long long>{3});
    EXPECT_FALSE(result.allGood);
}

}  // namespace
