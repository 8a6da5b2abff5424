// Runs the built huevora-scheme as a child process, the way a shell would.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace huevora::test {

struct ToolResult {
    int exitCode = -1;  // the exit status, or -(signal number) if killed
    std::string out;    // standard output (empty when it went elsewhere)
    std::string err;    // standard error
};

// Changes to the test's own environment for the tool: a variable set to a
// value, or removed (nullopt).
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ToolRun {
    std::vector<std::string> args{};
    Environment env{};
    std::string input{};             // standard input, from a file
    std::string inputPath{};         // or this file as standard input
    bool inputThroughPipe = false;   // or `input` written into a pipe
    std::string outputPath{};        // standard output to this file
    bool outputThroughPipe = false;  // or into a pipe (for small outputs)
    bool outputToTerminal = false;   // or to a pseudo-terminal in raw mode
    long fileSizeLimit = 0;  // the tool's RLIMIT_FSIZE in bytes (ulimit -f), 0: as the test's
};

ToolResult RunTool(const ToolRun& run);

// Starts the tool with the given descriptors as its standard streams.
pid_t SpawnTool(const std::vector<std::string>& args, int in, int out, int err,
                const Environment& env = {});

// Waits for the tool to end; the exit status or -(signal number).
int WaitForTool(pid_t pid);

}  // namespace huevora::test
