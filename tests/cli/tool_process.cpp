/*
 * Starts the command-line tool as a child process and collects its exit code and output. RunTool
 * backs the three streams with files, pipes or a pseudo-terminal, SpawnTool starts the child on
 * those descriptors, and WaitForTool turns the child's end into one number. The order in RunTool
 * matters: the parent drops its copies of the child's ends, feeds piped input, drains piped
 * output, then waits, and reads output files last. Descriptors sit in move-only owners, and the
 * temporary folder lives until the results have been copied into strings.
 */
#include "tool_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace huevora::test {
namespace {

namespace fs = std::filesystem;

// Reads errno at the throw, so call it straight after the failed call, before anything else can
// overwrite errno.
[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A folder of its own for one run, removed again when the run ends.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::path(testing::TempDir()) / "huevora-cli-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            Fail("mkdtemp");
        path_ = pattern;
    }
    ~TempFolder()
    {
        // The overload with an error code does not throw for file system errors; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

// Sole owner of one descriptor, with -1 meaning none. A move leaves -1 behind, so a descriptor is
// closed once, by its last owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Forgetting the number makes a second Close, such as the destructor's, do nothing; the
        // system may have reused that number by then.
        fd_ = -1;
    }

private:
    int fd_;
};

Fd Open(const fs::path& path, int flags)
{
    // The mode 0600 counts only when flags contain O_CREAT. O_CLOEXEC keeps the descriptor out of
    // the tool except where SpawnTool duplicates it.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail("open");
    return Fd(fd);
}

void WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Odd-sized chunks, so lines arrive split at every kind of place.
void FeedPipe(int fd, std::string_view text)
{
    constexpr std::size_t kChunk = 4093;
    while (!text.empty()) {
        // A write may take less than it was offered, so only the n bytes accepted are removed.
        // With full writes, 10000 bytes go out as 4093, 4093 and 1814.
        const std::size_t size = std::min(kChunk, text.size());
        const ssize_t n = ::write(fd, text.data(), size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // the tool stopped reading; its result tells why
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Everything until the writer's end is closed (EOF, or EIO on a terminal
// whose other side has gone).
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return text;
    }
}

// The test's environment with `changes` made to it, as "NAME=value" words.
std::vector<std::string> ChangedEnvironment(const Environment& changes)
{
    // Inherited entries named in the changes are dropped first and the new values appended after,
    // so an old value cannot hide a new one. A nullopt is dropped and not appended, which removes
    // the variable; an empty string still leaves it set.
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view word = *entry;
        const std::string_view name = word.substr(0, word.find('='));
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const auto& change) { return change.first == name; });
        if (!changed)
            words.emplace_back(word);
    }
    for (const auto& [name, value] : changes)
        if (value)
            words.push_back(name + "=" + *value);
    return words;
}

}  // namespace

pid_t SpawnTool(const std::vector<std::string>& args, int in, int out, int err,
                const Environment& env)
{
    // A tool that stops reading must not kill the test with SIGPIPE, but the
    // tool itself should meet a closed pipe as a shell would start it.
    std::signal(SIGPIPE, SIG_IGN);

    // HUEVORA_SCHEME_COMMAND is the program, after its emulator in a cross
    // build, as words joined by '|'.
    std::vector<std::string> words;
    const std::string_view command = HUEVORA_SCHEME_COMMAND;
    for (std::size_t from = 0;;) {
        const std::size_t bar = command.find('|', from);
        // For "a|b" the first pass takes "a" and the second starts at 2 and finds no bar. The
        // length is then huge, and substr cuts it to the end, giving "b".
        words.emplace_back(command.substr(from, bar - from));
        if (bar == std::string_view::npos)
            break;
        from = bar + 1;
    }
    words.insert(words.end(), args.begin(), args.end());
    // Pointers are taken only once the word list is complete, since a growing vector moves its
    // strings. Both lists must stay alive and unchanged until the spawn call returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChangedEnvironment(env);
    std::vector<char*> envp;
    for (std::string& word : environment)
        envp.push_back(word.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the child copies without the close-on-exec flag, so these three streams survive
    // while the originals marked with it vanish. A child that inherited the write end of its own
    // input pipe would never see end of file.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // By path search, so an emulator named without its folder is found.
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        // posix_spawnp returns its error instead of setting errno, which is where Fail looks.
        errno = error;
        Fail("posix_spawn");
    }
    return pid;
}

int WaitForTool(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            Fail("waitpid");
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Exit statuses are 0 to 255 and a signal gives a negative number, such as -9 for SIGKILL, so
    // the two cannot be mixed up. The value -1000 lies outside both ranges.
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

ToolResult RunTool(const ToolRun& run)
{
    // Declared before the descriptors, so it is destroyed after them.
    TempFolder folder;
    const fs::path inPath = folder / "stdin";
    const fs::path outPath = folder / "stdout";
    const fs::path errPath = folder / "stderr";

    Fd in, pipeWriter;
    if (run.inputThroughPipe) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            Fail("pipe2");
        in = Fd(ends[0]);
        pipeWriter = Fd(ends[1]);
    } else if (!run.inputPath.empty()) {
        in = Open(run.inputPath, O_RDONLY);
    } else {
        WriteFile(inPath, run.input);
        in = Open(inPath, O_RDONLY);
    }
    Fd out, outReader;
    if (run.outputThroughPipe) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            Fail("pipe2");
        outReader = Fd(ends[0]);
        out = Fd(ends[1]);
    } else if (run.outputToTerminal) {
        // Raw, so the bytes arrive as written: no "\r" before each "\n".
        termios mode{};
        cfmakeraw(&mode);
        int master = -1, slave = -1;
        if (::openpty(&master, &slave, nullptr, &mode, nullptr) != 0)
            Fail("openpty");
        outReader = Fd(master);
        out = Fd(slave);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    } else {
        // The pipe wins over the terminal, and both win over outputPath.
        out = Open(run.outputPath.empty() ? outPath : fs::path(run.outputPath),
                   O_WRONLY | O_CREAT | O_TRUNC);
    }
    Fd err = Open(errPath, O_WRONLY | O_CREAT | O_TRUNC);

    // The child inherits the limit it is started with; the test's own is
    // put back at once, before it writes anything.
    rlimit ownLimit{};
    if (run.fileSizeLimit > 0) {
        ::getrlimit(RLIMIT_FSIZE, &ownLimit);
        // Only the soft limit is lowered. Keeping the hard limit lets the test raise its own limit
        // again without privileges.
        const rlimit small{rlim_t(run.fileSizeLimit), ownLimit.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            Fail("setrlimit");
    }
    const pid_t pid = SpawnTool(run.args, in.get(), out.get(), err.get(), run.env);
    if (run.fileSizeLimit > 0)
        ::setrlimit(RLIMIT_FSIZE, &ownLimit);
    // While the parent held the write end of the output, ReadAll would never meet its end. While
    // it held the read end of the input, a tool that had quit would not make FeedPipe's write
    // fail.
    in.Close();
    out.Close();
    err.Close();
    if (run.inputThroughPipe) {
        FeedPipe(pipeWriter.get(), run.input);
        // Closing the writer is what gives the tool end of file on its input.
        pipeWriter.Close();
    }

    ToolResult result;
    if (outReader.get() >= 0)
        result.out = ReadAll(outReader.get());
    // Waiting comes after draining, because a tool blocked on a full pipe would never exit. Output
    // files are read after it, when the tool has finished writing.
    result.exitCode = WaitForTool(pid);
    if (outReader.get() < 0 && run.outputPath.empty())
        result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

}  // namespace huevora::test
