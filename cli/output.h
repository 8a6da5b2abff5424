// Buffered writing to a file descriptor: many small appends, few large
// writes, and a buffer that stays the same size however much is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace huevora {

// Writes all of `data` to `fd`, retrying short writes. Returns 0, or the
// errno of the write that failed.
int WriteAll(int fd, std::string_view data);

class OutputBuffer {
public:
    explicit OutputBuffer(int fd, std::size_t flushAt = std::size_t{1} << 20);

    // Text appended here is written out by Flush.
    std::string& Text() { return text_; }

    // Flushes once the text has reached the flush size.
    void FlushIfFull()
    {
        if (text_.size() >= flushAt_)
            Flush();
    }

    // Writes the text out and empties it. After a failed write the text is
    // dropped from then on; WriteError tells why.
    void Flush();

    // errno of the first write that failed, 0 if none did.
    int WriteError() const { return writeError_; }

private:
    int fd_;
    std::size_t flushAt_;
    std::string text_;
    int writeError_ = 0;
};

}  // namespace huevora
