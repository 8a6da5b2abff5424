// Formats the lines of a file descriptor on worker threads and writes the
// results in input order, so a filter can use every core and still keep its
// output, and the place of each complaint in it, as a single thread would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace huevora {

// Appends the text for one line (without its line end) to `out` and returns
// true, or sets `error` and returns false for a bad line, leaving `out` as
// it was. Called on worker threads, several at once.
using LineFormatter =
    std::function<bool(std::string_view line, std::string& out, std::string& error)>;

// Told about a bad line, numbered from 1, with the formatter's message.
using BadLineSink = std::function<void(unsigned long long lineNumber, std::string_view message)>;

// A quicker formatter for the lines it can answer alone, called before the
// LineFormatter: writes the text for `line` (without its line end) at `out`,
// at most `maxBytes` of it, and returns its length; 0 leaves the line to the
// LineFormatter. No allocation and no std::function on the way, which for
// short lines cost as much as formatting them.
struct InPlaceFormatter {
    std::size_t (*write)(std::string_view line, char* out) = nullptr;
    std::size_t maxBytes = 0;
};

struct PipelineOptions {
    // Bytes asked of one read; a chunk is what a read returns, up to its last
    // complete line (more only for a line longer than this).
    std::size_t chunkBytes = std::size_t{128} << 10;
    // Chunks read, being formatted or waiting to be written: with the chunk
    // size, this bounds the memory whatever the number of lines.
    std::size_t chunksInFlight = 4;
    // Formatting threads.
    unsigned workers = 2;
    // Tried first on every line when set.
    InPlaceFormatter inPlace{};
    // Lines in one chunk at the most: short lines would otherwise make a
    // chunk's output (or its complaints) many times its size. A format that
    // writes much for each line lowers it to keep the memory flat and small.
    std::size_t maxLinesPerChunk = 16384;
    // Bytes of a line handed to the formatter at the most: a longer line is
    // cut to its start (and the rest read and dropped), so memory stays
    // bounded whatever the input; a formatter for which no line this long
    // is good refuses the cut line as it would the whole one.
    std::size_t maxLineBytes = SIZE_MAX;
};

struct PipelineResult {
    bool allGood = true;  // no bad line
    int readError = 0;    // errno of the read that failed, 0 if none did
    int writeError = 0;   // errno of the write that failed, 0 if none did
    // What ended the run early (memory ran out, a thread would not start),
    // null if nothing did. Every line before failedLine (numbered from 1; 0
    // when no line was being handled) has been written and reported; that
    // line and the rest of the input have not.
    std::exception_ptr failure{};
    unsigned long long failedLine = 0;
};

// Reads `inFd` to its end, lines ended by "\n" or "\r\n" (a last line
// without "\n" counts, with any '\r' it has), formats each with `format` and
// writes the results to `outFd` in input order, each chunk as soon as it and
// every chunk before it are done: someone typing lines gets each answer at
// once. `badLine` runs on the calling thread, in input order, after all the
// output for the lines before the bad one has been written. After a failed
// write nothing more is read, written or reported; after a failed read the
// unfinished line is dropped and the complete ones are still written. An
// exception from `format` or `badLine` ends the run as PipelineResult says;
// RunOrderedPipeline itself does not throw.
PipelineResult RunOrderedPipeline(int inFd, int outFd, const LineFormatter& format,
                                  const BadLineSink& badLine, const PipelineOptions& options = {});

}  // namespace huevora
