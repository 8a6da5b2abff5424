// Runs the built huevora-scheme as a child process, the way a shell would.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace huevora::test {

struct ToolResult {
    int exitCode = -1;  // the exit status, or -(signal number) if killed
    std::string out;    // standard output (empty when it went elsewhere)
    std::string err;    // standard error
};

struct ToolRun {
    std::vector<std::string> args{};
    std::string input{};              // standard input, from a file
    std::string inputPath{};          // or this file as standard input
    bool inputThroughPipe = false;    // or `input` written into a pipe
    std::string outputPath{};         // standard output to this file
};

ToolResult RunTool(const ToolRun& run);

// Starts the tool with the given descriptors as its standard streams.
pid_t SpawnTool(const std::vector<std::string>& args, int in, int out, int err);

// Waits for the tool to end; the exit status or -(signal number).
int WaitForTool(pid_t pid);

}  // namespace huevora::test
