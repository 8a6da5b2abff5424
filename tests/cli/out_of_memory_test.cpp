// huevora-scheme with little memory: started under an address-space limit
// (RLIMIT_AS) that a run may or may not fit in, it either prints everything
// or ends in order: what it printed is the start of the full output, its
// last complaint says where it stopped, and it exits with 1, never killed by
// an abort. Limits from too small to start at all up to comfortably enough.

#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tool_process.h"

namespace {

using huevora::test::RunTool;
using testing::EndsWith;
using testing::StartsWith;

struct LimitedRun {
    int status = -1;  // exit status, or -(signal number)
    std::string out;
    std::string err;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[65536];
    ssize_t n;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

int TempFile(const std::string& content)
{
    char name[] = "/tmp/huevora-oom-XXXXXX";
    const int fd = ::mkstemp(name);
    ::unlink(name);
    if (!content.empty()) {
        EXPECT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// The tool under an address-space limit of `bytes`, reading `input`.
LimitedRun RunLimited(rlim_t bytes, const std::vector<std::string>& args, const std::string& input)
{
    const int in = TempFile(input), out = TempFile({}), err = TempFile({});
    std::vector<std::string> words{HUEVORA_SCHEME_COMMAND};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls safe after fork in a threaded process, then exec.
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(126);
    }
    LimitedRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    ::close(in);
    ::close(out);
    ::close(err);
    return run;
}

bool LimitsWork()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;  // AddressSanitizer reserves more address space than any limit here
#endif
    // In a cross build the emulator would be limited too.
    return std::string_view(HUEVORA_SCHEME_COMMAND).find('|') == std::string_view::npos;
}

// A line far longer than the limit: memory does not grow with it, the line
// is reported and the next one printed.
TEST(BoundedMemory, LineLongerThanTheAddressSpace)
{
    if (!LimitsWork())
        GTEST_SKIP() << "no address-space limit in this build";
    const std::string longLine(96 << 20, 'x');
    for (const char* format : {"plain", "css"}) {
        const LimitedRun run = RunLimited(64 << 20, {"-f", format}, longLine + "\n#FF0000");
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_EQ(run.err, "huevora-scheme: line 1: '" + std::string(32, 'x') +
                               "...' is not a valid HTML hex color code.\n")
            << format;
        EXPECT_THAT(run.out, testing::HasSubstr("#FF0000")) << format;
    }
}

// The arguments of a run and the lines it is given: naming the colours is a
// heavier path, with a formatting thread for each CPU, so it has fewer.
struct LimitedCase {
    std::vector<std::string> args;
    int lines = 30000;
};

// The arguments, for the test's name.
void PrintTo(const LimitedCase& limited, std::ostream* out)
{
    for (const std::string& arg : limited.args)
        *out << (&arg == &limited.args.front() ? "" : " ") << arg;
}

class OutOfMemory : public testing::TestWithParam<LimitedCase> {};

TEST_P(OutOfMemory, EndsInOrderWhateverTheLimit)
{
    if (!LimitsWork())
        GTEST_SKIP() << "no address-space limit in this build";

    std::string input;
    for (int k = 0; k < GetParam().lines; ++k)
        input += k % 997 == 0 ? "#GG0000\n" : "#" + std::to_string(100000 + k) + "\n";
    const std::vector<std::string>& args = GetParam().args;
    const huevora::test::ToolResult full = RunTool({.args = args, .input = input});
    ASSERT_EQ(full.exitCode, 1);

    int stopped = 0, finished = 0;
    // Steps of 1 MiB: the window between a limit the loader cannot map the
    // libraries under and one the whole run fits in is only a little wider.
    for (rlim_t mib = 2; mib <= 64; ++mib) {
        const LimitedRun run = RunLimited(mib << 20, args, input);
        SCOPED_TRACE(std::to_string(mib) + " MiB: " + run.err.substr(0, 200));
        if (run.status == 127) {  // the loader could not map the libraries
            EXPECT_THAT(run.err, testing::HasSubstr("error while loading shared libraries"));
            continue;
        }
        ASSERT_THAT(run.status, testing::AnyOf(0, 1));
        EXPECT_EQ(full.out.compare(0, run.out.size(), run.out), 0) << "not the start of the output";
        if (run.out == full.out && run.err == full.err) {
            ++finished;
            continue;
        }
        ++stopped;
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, EndsWith("; stopped here, the rest is not done.\n"));
        const std::size_t last = run.err.rfind("huevora-scheme: ", run.err.size() - 2);
        EXPECT_TRUE(full.err.starts_with(run.err.substr(0, last)))
            << "the complaints before the last are not those of a full run";
    }
    EXPECT_GT(stopped, 0) << "no limit was tight enough to matter";
    EXPECT_GT(finished, 0) << "no limit was enough";
}

INSTANTIATE_TEST_SUITE_P(Formats, OutOfMemory,
                         testing::Values(LimitedCase{{"-f", "plain"}}, LimitedCase{{"-f", "css"}},
                                         LimitedCase{{"-f", "json"}},
                                         LimitedCase{{"-f", "json", "--names"}, 3000}));

}  // namespace
