// Splits a file descriptor's bytes into lines: the one input path of
// huevora-scheme, whether the lines are then formatted on worker threads
// (RunOrderedPipeline) or one at a time (LineReader). Memory stays bounded
// whatever the input: a line longer than a caller's limit is cut to that
// limit and the rest of it is read and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace huevora {

struct ChunkLimits {
    // Bytes asked of one read.
    std::size_t chunkBytes = std::size_t{128} << 10;
    // Lines in one chunk at the most.
    std::size_t maxLines = 16384;
    // Bytes of a line kept at the most (without its line end); the rest of a
    // longer line is dropped as it is read. A caller for whom no such line
    // can be good still sees it, cut (NextLine cuts a long line that came
    // whole within a chunk), and can refuse it.
    std::size_t maxLineBytes = SIZE_MAX;
};

class ChunkReader {
public:
    // `beforeRead` runs before every read that might block, so a caller that
    // buffers output can hand it on before waiting for more input.
    ChunkReader(int fd, const ChunkLimits& limits, std::function<void()> beforeRead = {});

    // Fills `in` (resized as needed) with whole lines, "\n" ended, at least
    // one unless the input has ended; `size` is how many bytes of `in` they
    // take. Returns false at the end of the input or after a failed read;
    // `in` then holds the unfinished last line, if any (none after a failed
    // read, which drops it).
    bool Next(std::vector<char>& in, std::size_t& size);

    // errno of the read that failed, 0 if none did.
    int ReadError() const { return readError_; }

private:
    // Reads more bytes at in[size..] and adds what it keeps to `size`;
    // false at the end of the input or on error.
    bool Read(std::vector<char>& in, std::size_t& size);
    // Drops a UTF-8 byte-order mark at the very start of the input.
    void SkipByteOrderMark(std::vector<char>& in, std::size_t& size);
    // Where the chunk of the bytes in[0, size), which hold a '\n', ends.
    std::size_t ChunkEnd(const char* data, std::size_t size) const;

    int fd_;
    ChunkLimits limits_;
    std::function<void()> beforeRead_;
    std::vector<char> carry_;  // what followed the last chunk's last line
    bool atStart_ = true;      // a byte-order mark may still come
    bool ended_ = false;       // the input has ended or failed
    bool dropping_ = false;    // in a cut line: drop bytes up to its '\n'
    int readError_ = 0;
};

// The '\n' bytes in data[0, size).
std::size_t CountLineEnds(const char* data, std::size_t size);

// The line starting at `data` without its line end ("\n" or "\r\n"; a last
// line without "\n" keeps its '\r') and cut to `maxBytes`, and where the
// next one starts.
const char* NextLine(const char* data, const char* end, std::string_view& line,
                     std::size_t maxBytes = SIZE_MAX);

// One line at a time over a ChunkReader, for a caller that must see the
// second line before it writes the first.
class LineReader {
public:
    LineReader(int fd, const ChunkLimits& limits, std::function<void()> beforeRead);

    // The next line, without its "\n" or "\r\n"; a last line without "\n"
    // counts as a line. The view is valid until the next call. Returns false
    // at the end of the input or after a read error (see ReadError).
    bool Next(std::string_view& line);

    int ReadError() const { return chunks_.ReadError(); }

private:
    ChunkReader chunks_;
    std::size_t maxLineBytes_;
    std::vector<char> chunk_;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    bool more_ = true;
};

}  // namespace huevora
