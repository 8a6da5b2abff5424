// What both window benchmarks share: the program under measurement, started
// on the private X server and ended with the object, and their command line
// of a count, -v and the two programs compared.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class Program {
public:
    // `path` on `display` with the xcb platform and `runtime_dir` as its
    // XDG_RUNTIME_DIR (as on a desktop session; Qt complains without one).
    // A `home`, when given, holds its settings and data (config/ and data/
    // in it), so that it reads and writes none of the user's. Its output is
    // dropped unless `show_output`.
    Program(const std::string& path, const std::string& display, const std::string& runtime_dir,
            bool show_output, const std::string& home = {})
    {
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
            if (!home.empty()) {
                setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
                setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            }
            unsetenv("WAYLAND_DISPLAY");
            if (!show_output) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }
    bool HasExited() const
    {
        int status;
        return waitpid(pid_, &status, WNOHANG) == pid_;
    }

private:
    pid_t pid_;
};

// The command line `[-n COUNT] [-v] PROGRAM OTHER`.
struct BenchArguments {
    int count = 0;  // of the measurements, at least 1
    bool verbose = false;
    std::vector<std::string> programs;  // the two compared
};

// The arguments, with `count` where -n is not given; nothing where they are
// not of that form.
inline std::optional<BenchArguments> ReadBenchArguments(int argc, char* argv[], int count)
{
    BenchArguments read;
    read.count = count;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-n" && i + 1 < argc) {
            read.count = std::atoi(argv[++i]);
            if (read.count < 1)
                return std::nullopt;
        } else if (arg == "-v") {
            read.verbose = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else {
            read.programs.push_back(arg);
        }
    }
    if (read.programs.size() != 2)
        return std::nullopt;
    return read;
}
