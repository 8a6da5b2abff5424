#include "line_reader.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace huevora {

LineReader::LineReader(int fd, std::function<void()> beforeRead, std::size_t bufferSize)
    : fd_(fd), beforeRead_(std::move(beforeRead)), buffer_(bufferSize), initialSize_(bufferSize)
{
}

bool LineReader::Next(std::string_view& line)
{
    for (;;) {
        char* const data = buffer_.data();
        const void* newline = std::memchr(data + scanned_, '\n', end_ - scanned_);
        if (newline != nullptr) {
            const std::size_t stop = static_cast<const char*>(newline) - data;
            std::size_t length = stop - begin_;
            if (length > 0 && data[stop - 1] == '\r')
                --length;
            line = std::string_view(data + begin_, length);
            begin_ = scanned_ = stop + 1;
            return true;
        }
        scanned_ = end_;
        if (readError_ != 0)
            return false;  // an unfinished line after a failed read is not a code
        if (atEnd_) {
            if (begin_ == end_)
                return false;
            // The last line has no "\n", so a '\r' at its end is its own.
            line = std::string_view(data + begin_, end_ - begin_);
            begin_ = scanned_ = end_;
            return true;
        }
        if (!Fill() && readError_ == 0)
            atEnd_ = true;
    }
}

// Reads more bytes after the unread ones; false at the end of the input.
bool LineReader::Fill()
{
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    // A line longer than the buffer: make room for all of it. Once such a
    // line is through, give the room back.
    if (end_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);
    } else if (buffer_.size() > initialSize_ && end_ < initialSize_) {
        buffer_.resize(initialSize_);
        buffer_.shrink_to_fit();
    }

    if (beforeRead_)
        beforeRead_();
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0)
            return false;
        if (errno != EINTR) {
            readError_ = errno;
            return false;
        }
    }
}

}  // namespace huevora
