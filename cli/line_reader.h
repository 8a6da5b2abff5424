// Splits a file descriptor's bytes into lines without holding more than the
// longest line (and one read's worth of data) in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace huevora {

class LineReader {
public:
    // `beforeRead` runs before every read from `fd` that might block, so a
    // caller that buffers its output can hand it on before waiting for more
    // input (a user typing codes sees each answer at once).
    LineReader(int fd, std::function<void()> beforeRead,
               std::size_t bufferSize = std::size_t{1} << 20);

    // The next line, without its "\n" or "\r\n"; a last line without "\n"
    // counts as a line. The view is valid until the next call. Returns false
    // at the end of the input or after a read error (see ReadError).
    bool Next(std::string_view& line);

    // errno of the read that failed, 0 if none did.
    int ReadError() const { return readError_; }

private:
    bool Fill();

    int fd_;
    std::function<void()> beforeRead_;
    // Unread bytes are buffer_[begin_, end_); buffer_[begin_, scanned_) is
    // known to hold no '\n', so a line gathered over many reads is scanned
    // once, not once per read.
    std::vector<char> buffer_;
    std::size_t initialSize_;
    std::size_t begin_ = 0;
    std::size_t scanned_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    int readError_ = 0;
};

}  // namespace huevora
