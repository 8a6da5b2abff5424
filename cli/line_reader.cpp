#include "line_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace huevora {
namespace {

// The high bit of each byte of `word` that is '\n', and of no other: the
// sum cannot carry from one byte into the next.
std::uint64_t LineEndBits(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = word ^ (kOnes * '\n');  // a zero byte for each '\n'
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first '\n' in [data, end), or null. A code and its line end fit
// in a word, so the usual line ends in the first eight bytes, where
// looking at them at once costs less than calling memchr.
const char* FindLineEnd(const char* data, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (end - data >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data, 8);
            if (const std::uint64_t bits = LineEndBits(word); bits != 0)
                return data + std::countr_zero(bits) / 8;
            data += 8;
        }
    }
    return static_cast<const char*>(std::memchr(data, '\n', end - data));
}

// A UTF-8 byte-order mark: some editors on other systems start every file
// with one, and it would make the first code one character too long.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::size_t CountLineEnds(const char* data, std::size_t size)
{
    // Eight bytes at a time: with codes of eight bytes a line, a
    // byte-by-byte count cost as much as reading them.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        count += static_cast<std::size_t>(((LineEndBits(word) >> 7) * kOnes) >> 56);
    }
    for (; i < size; ++i)
        count += data[i] == '\n' ? 1 : 0;
    return count;
}

const char* NextLine(const char* data, const char* end, std::string_view& line,
                     std::size_t maxBytes)
{
    const char* newline = FindLineEnd(data, end);
    const char* next = end;
    std::size_t length = static_cast<std::size_t>(end - data);
    if (newline != nullptr) {
        next = newline + 1;
        length = static_cast<std::size_t>(newline - data);
        if (length > 0 && data[length - 1] == '\r')
            --length;
    }
    line = std::string_view(data, std::min(length, maxBytes));
    return next;
}

ChunkReader::ChunkReader(int fd, const ChunkLimits& limits, std::function<void()> beforeRead)
    : fd_(fd), limits_(limits), beforeRead_(std::move(beforeRead))
{
    limits_.chunkBytes = std::max<std::size_t>(limits_.chunkBytes, 1);
    limits_.maxLines = std::max<std::size_t>(limits_.maxLines, 1);
}

bool ChunkReader::Next(std::vector<char>& in, std::size_t& size)
{
    const std::size_t want = std::max(limits_.chunkBytes, carry_.size() + limits_.chunkBytes / 2);
    if (in.size() < want || in.size() > 2 * want) {
        in.resize(want);
        in.shrink_to_fit();
    }
    if (!carry_.empty())  // an empty vector's data() may be null, which memcpy may not take
        std::memcpy(in.data(), carry_.data(), carry_.size());
    size = carry_.size();
    carry_.clear();
    if (atStart_) {
        atStart_ = false;
        SkipByteOrderMark(in, size);
    }
    std::size_t scanned = 0;  // in[0, scanned) holds no '\n'
    while (std::memchr(in.data() + scanned, '\n', size - scanned) == nullptr) {
        // All of in[0, size) is one unfinished line: past the limit, keep
        // its start and drop the rest as it comes.
        if (size > limits_.maxLineBytes) {
            size = limits_.maxLineBytes;
            dropping_ = true;
        }
        scanned = size;
        if (!Read(in, size)) {
            if (readError_ != 0)
                size = 0;  // an unfinished line after a failed read is not a code
            return false;
        }
    }
    const std::size_t end = ChunkEnd(in.data(), size);
    carry_.assign(in.data() + end, in.data() + size);
    size = end;
    return true;
}

bool ChunkReader::Read(std::vector<char>& in, std::size_t& size)
{
    while (!ended_) {
        if (size == in.size())
            in.resize(in.size() * 2);  // a line longer than a chunk
        if (beforeRead_)
            beforeRead_();
        char* const at = in.data() + size;
        const ssize_t got = ::read(fd_, at, in.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                readError_ = errno;
            ended_ = true;  // a terminal would wait for a second end of input
            return false;
        }
        auto n = static_cast<std::size_t>(got);
        if (dropping_) {
            const void* newline = std::memchr(at, '\n', n);
            if (newline == nullptr)
                continue;  // all of it belongs to the cut line
            const std::size_t from =
                static_cast<std::size_t>(static_cast<const char*>(newline) - at);
            std::memmove(at, at + from, n - from);
            n -= from;
            dropping_ = false;
        }
        size += n;
        return true;
    }
    return false;
}

void ChunkReader::SkipByteOrderMark(std::vector<char>& in, std::size_t& size)
{
    // The mark may come in pieces from a pipe: read until three bytes are
    // in or they can no longer be the mark.
    while (size < kByteOrderMark.size() &&
           kByteOrderMark.starts_with(std::string_view(in.data(), size)) && Read(in, size)) {
    }
    if (std::string_view(in.data(), size).starts_with(kByteOrderMark)) {
        size -= kByteOrderMark.size();
        std::memmove(in.data(), in.data() + kByteOrderMark.size(), size);
    }
}

std::size_t ChunkReader::ChunkEnd(const char* data, std::size_t size) const
{
    // Counted a block at once, walked line by line only at the cut.
    constexpr std::size_t kBlock = 4096;
    std::size_t lines = 0;
    for (const char* at = data; at != data + size;) {
        const std::size_t block = std::min(kBlock, static_cast<std::size_t>(data + size - at));
        const std::size_t count = CountLineEnds(at, block);
        if (lines + count > limits_.maxLines) {
            for (; lines < limits_.maxLines; ++lines)
                at = static_cast<const char*>(std::memchr(at, '\n', block)) + 1;
            return static_cast<std::size_t>(at - data);
        }
        lines += count;
        at += block;
    }
    const void* last = ::memrchr(data, '\n', size);
    return static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
}

LineReader::LineReader(int fd, const ChunkLimits& limits, std::function<void()> beforeRead)
    : chunks_(fd, limits, std::move(beforeRead)), maxLineBytes_(limits.maxLineBytes)
{
}

bool LineReader::Next(std::string_view& line)
{
    for (;;) {
        if (at_ != end_) {
            at_ = NextLine(at_, end_, line, maxLineBytes_);
            return true;
        }
        if (!more_)
            return false;
        std::size_t size = 0;
        more_ = chunks_.Next(chunk_, size);
        at_ = chunk_.data();
        end_ = at_ + size;
    }
}

}  // namespace huevora
