// huevora-scheme: the colour scheme of HTML hex colour codes, for scripts and
// for designers who want the scheme without the window.

#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include <huevora/colour.h>

#include "ordered_pipeline.h"
#include "output.h"
#include "scheme_line.h"

namespace {

using huevora::MessageWithFullStop;

constexpr std::string_view kUsage =
    "Usage: huevora-scheme [--help] [--] [CODE...]\n"
    "Print the colour scheme of each HTML hex colour CODE as one line of six\n"
    "codes: the colour itself, a lighter or darker shade, two companion\n"
    "colours and two greys.\n"
    "\n"
    "A CODE is #RRGGBB or #RGB (any first character may stand for '#'),\n"
    "RRGGBB or RGB; the digits may be upper or lower case.\n"
    "With no CODE, read one code per line from standard input; a trailing\n"
    "\"\\n\" or \"\\r\\n\" ends a line, nothing else is trimmed.\n"
    "\n"
    "  --help  show this help and exit\n"
    "  --      end the options: every later argument is a CODE, even one\n"
    "          starting with '-' such as -FF0000. A lone '-' is a CODE too.\n"
    "\n"
    "A bad CODE is reported on standard error as \"argument N\" (counting every\n"
    "argument) or \"line N\" and the others are still printed.\n"
    "Exit status: 0 if every CODE was good, 1 if one was not or input or\n"
    "output failed, 2 for an unknown option.\n";

constexpr std::string_view kProgram = "huevora-scheme: ";

// Writes "huevora-scheme: TEXT" as one line to standard error.
void Complain(std::string_view text, std::string_view more, std::string_view rest)
{
    // Built once: the message of a bad line quotes the whole line.
    std::string line;
    line.reserve(kProgram.size() + text.size() + more.size() + rest.size() + 1);
    line += kProgram;
    line += text;
    line += more;
    line += rest;
    line += '\n';
    // Nothing sensible is left to do when standard error fails too.
    (void)huevora::WriteAll(STDERR_FILENO, line);
}

void Complain(std::string_view where, std::string_view message)
{
    Complain(where, ": ", message);
}

void Complain(std::string_view text)
{
    Complain(text, {}, {});
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// Reports a bad code after handing on the good lines before it, so both
// streams keep their order when they share a terminal. Once standard output
// has failed, that failure is the one thing left to report.
void ReportBadCode(huevora::OutputBuffer& out, std::string_view where,
                   std::string_view message)
{
    out.Flush();
    if (out.WriteError() == 0)
        Complain(where, message);
}

int Finish(huevora::OutputBuffer& out, bool allGood)
{
    out.Flush();
    if (out.WriteError() != 0) {
        Complain("cannot write standard output",
                 MessageWithFullStop(ErrnoText(out.WriteError())));
        return 1;
    }
    return allGood ? 0 : 1;
}

int SchemeOfArguments(const std::vector<std::pair<int, std::string_view>>& codes)
{
    huevora::OutputBuffer out(STDOUT_FILENO);
    std::string error;
    bool allGood = true;
    for (const auto& [position, code] : codes) {
        if (out.WriteError() != 0)
            break;
        if (!huevora::SchemeLine(code, out.Text(), error)) {
            allGood = false;
            ReportBadCode(out, "argument " + std::to_string(position), error);
        }
        out.FlushIfFull();
    }
    return Finish(out, allGood);
}

// Lines are formatted on both cores and written in input order; each bad
// line is reported after the output of the lines before it.
int SchemeOfStandardInput()
{
    const huevora::PipelineResult result = huevora::RunOrderedPipeline(
        STDIN_FILENO, STDOUT_FILENO, huevora::SchemeLine,
        [](unsigned long long lineNumber, std::string_view message) {
            Complain("line " + std::to_string(lineNumber), message);
        });
    bool allGood = result.allGood;
    if (result.readError != 0) {
        Complain("cannot read standard input", MessageWithFullStop(ErrnoText(result.readError)));
        allGood = false;
    }
    if (result.writeError != 0) {
        Complain("cannot write standard output", MessageWithFullStop(ErrnoText(result.writeError)));
        return 1;
    }
    return allGood ? 0 : 1;
}

int Run(int argc, char* argv[])
{
    std::vector<std::pair<int, std::string_view>> codes;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            codes.emplace_back(i, argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            return huevora::WriteAll(STDOUT_FILENO, kUsage) == 0 ? 0 : 1;
        } else {
            Complain("unknown option '" + std::string(argument) + "'");
            (void)huevora::WriteAll(STDERR_FILENO, kUsage);
            return 2;
        }
    }
    // Like cat, "--" alone still reads standard input.
    if (codes.empty())
        return SchemeOfStandardInput();
    return SchemeOfArguments(codes);
}

}  // namespace

int main(int argc, char* argv[])
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        // Only running out of memory gets here (a line of many gigabytes).
        Complain(MessageWithFullStop(e.what()));
        return 1;
    }
}
