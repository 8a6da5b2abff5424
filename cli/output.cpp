#include "output.h"

#include <cerrno>

#include <unistd.h>

namespace huevora {

int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n >= 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

OutputBuffer::OutputBuffer(int fd, std::size_t flushAt) : fd_(fd), flushAt_(flushAt)
{
    // Room for a full buffer plus the line that tips it over.
    text_.reserve(flushAt + 256);
}

void OutputBuffer::Flush()
{
    if (writeError_ == 0 && !text_.empty())
        writeError_ = WriteAll(fd_, text_);
    text_.clear();
}

}  // namespace huevora
