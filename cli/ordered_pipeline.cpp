#include "ordered_pipeline.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "output.h"

namespace huevora {
namespace {

// A bad line's place in its chunk: its index, how much of the chunk's output
// comes before it, and where its message ends in the chunk's message text.
struct BadLine {
    std::uint64_t line;
    std::size_t outputBefore;
    std::size_t messageEnd;
};

// One chunk on its way: read by the reader, formatted by one worker, written
// by the caller's thread, then free again. The stage a slot is in says which
// thread owns its buffers; only the stage is shared under the lock.
struct Slot {
    enum class Stage { kFree, kRead, kFormatting, kFormatted };
    Stage stage = Stage::kFree;
    std::uint64_t sequence = 0;
    std::vector<char> input;  // whole lines; at the end of the input maybe an unfinished last one
    std::size_t inputSize = 0;
    std::string output;
    // The in-place formatter's output instead, when there is one: bytes
    // never cleared first, as they are always written before they are read.
    std::unique_ptr<char[]> direct;
    std::size_t directCapacity = 0;
    std::size_t directSize = 0;
    std::string messages;  // the bad lines' messages, one after another
    std::vector<BadLine> bad;
    std::uint64_t lines = 0;

    std::string_view Output() const
    {
        return direct ? std::string_view(direct.get(), directSize) : std::string_view(output);
    }
};

class Pipeline {
public:
    Pipeline(int inFd, int outFd, const LineFormatter& format, const BadLineSink& badLine,
             const PipelineOptions& options)
        : inFd_(inFd),
          outFd_(outFd),
          format_(format),
          badLine_(badLine),
          chunkBytes_(options.chunkBytes > 0 ? options.chunkBytes : 1),
          slots_(options.chunksInFlight > 0 ? options.chunksInFlight : 1),
          maxLines_(options.maxLinesPerChunk > 0 ? options.maxLinesPerChunk : 1),
          workerCount_(options.workers > 0 ? options.workers : 1),
          inPlace_(options.inPlace.maxBytes > 0 ? options.inPlace : InPlaceFormatter{})
    {
    }

    PipelineResult Run()
    {
        std::thread reader([this] { Read(); });
        std::vector<std::thread> workers;
        for (unsigned k = 0; k < workerCount_; ++k)
            workers.emplace_back([this] { Format(); });
        Write();
        reader.join();
        for (std::thread& worker : workers)
            worker.join();
        if (failure_)
            std::rethrow_exception(failure_);
        return result_;
    }

private:
    Slot& SlotOf(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }

    // The reader: fills free slots in turn with whole lines.
    void Read()
    {
        std::vector<char> carry;  // the unfinished line after the last chunk's end
        for (std::uint64_t sequence = 0;; ++sequence) {
            Slot& slot = SlotOf(sequence);
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.stage == Slot::Stage::kFree || stopped_; });
                if (stopped_) {
                    EndInput(sequence);
                    return;
                }
            }
            const bool more = FillChunk(slot, carry);
            std::lock_guard lock(mutex_);
            slot.sequence = sequence;
            slot.stage = Slot::Stage::kRead;
            if (!more) {
                EndInput(sequence + 1);
                return;
            }
            changed_.notify_all();
        }
    }

    // Call with the lock held: no chunk numbered `count` or later will come.
    void EndInput(std::uint64_t count)
    {
        chunkCount_ = count;
        inputEnded_ = true;
        changed_.notify_all();
    }

    // Reads into the slot after the carried bytes until the slot holds at
    // least one whole line or the input ends; carried bytes that already hold
    // a whole line make a chunk without a read. What follows the chunk's last
    // line is carried to the next one. False when the input has ended (or
    // failed).
    bool FillChunk(Slot& slot, std::vector<char>& carry)
    {
        std::vector<char>& in = slot.input;
        const std::size_t want = std::max(chunkBytes_, carry.size() + chunkBytes_ / 2);
        if (in.size() < want || in.size() > 2 * want) {
            in.resize(want);
            in.shrink_to_fit();
        }
        if (!carry.empty())  // an empty vector's data() may be null, which memcpy may not take
            std::memcpy(in.data(), carry.data(), carry.size());
        std::size_t size = carry.size();
        carry.clear();
        std::size_t scanned = 0;  // in[0, scanned) holds no '\n'
        while (std::memchr(in.data() + scanned, '\n', size - scanned) == nullptr) {
            scanned = size;
            if (size == in.size())
                in.resize(in.size() * 2);  // a line longer than a chunk
            const ssize_t n = ::read(inFd_, in.data() + size, in.size() - size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0) {
                    std::lock_guard lock(mutex_);
                    result_.readError = errno;
                }
                // No '\n' in what is left: one unfinished last line, which a
                // failed read drops.
                slot.inputSize = n < 0 ? 0 : size;
                return false;
            }
            size += static_cast<std::size_t>(n);
        }
        const std::size_t end = ChunkEnd(in.data(), size);
        carry.assign(in.data() + end, in.data() + size);
        slot.inputSize = end;
        return true;
    }

    // The '\n' bytes in data[0, size), eight bytes at a time: with codes of
    // eight bytes a line, a byte-by-byte count cost as much as reading them.
    static std::size_t CountLineEnds(const char* data, std::size_t size)
    {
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

    // Where a chunk of the bytes data[0, size), which hold a '\n', ends: after
    // its last line, or after maxLines_ lines when it has more.
    std::size_t ChunkEnd(const char* data, std::size_t size) const
    {
        constexpr std::size_t kBlock =
            4096;  // counted at once, walked line by line only at the cut
        std::size_t lines = 0;
        for (const char* at = data; at != data + size;) {
            const std::size_t block = std::min(kBlock, static_cast<std::size_t>(data + size - at));
            const std::size_t count = CountLineEnds(at, block);
            if (lines + count > maxLines_) {
                for (; lines < maxLines_; ++lines)
                    at = static_cast<const char*>(std::memchr(at, '\n', block)) + 1;
                return static_cast<std::size_t>(at - data);
            }
            lines += count;
            at += block;
        }
        const void* last = ::memrchr(data, '\n', size);
        return static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
    }

    // A worker: takes read chunks in order and formats them.
    void Format()
    {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return (inputEnded_ && nextToFormat_ >= chunkCount_) ||
                           SlotOf(nextToFormat_).stage == Slot::Stage::kRead;
                });
                if (SlotOf(nextToFormat_).stage != Slot::Stage::kRead)
                    return;
                slot = &SlotOf(nextToFormat_);
                slot->stage = Slot::Stage::kFormatting;
                ++nextToFormat_;
            }
            std::exception_ptr failure;
            try {
                FormatChunk(*slot);
            } catch (...) {
                failure = std::current_exception();  // out of memory: end the run
            }
            std::lock_guard lock(mutex_);
            if (failure && !failure_) {
                failure_ = failure;
                stopped_ = true;
            }
            slot->stage = Slot::Stage::kFormatted;
            changed_.notify_all();
        }
    }

    // The high bit of each byte of `word` that is '\n', and of no other: the
    // sum cannot carry from one byte into the next.
    static std::uint64_t LineEndBits(std::uint64_t word)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t x = word ^ (kOnes * '\n');  // a zero byte for each '\n'
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    }

    // The first '\n' in [data, end), or null. A code and its line end fit
    // in a word, so the usual line ends in the first eight bytes, where
    // looking at them at once costs less than calling memchr.
    static const char* FindLineEnd(const char* data, const char* end)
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

    // The line starting at `data` without its line end ("\n" or "\r\n"; the
    // last line without "\n" keeps its '\r'), and where the next one starts.
    static const char* NextLine(const char* data, const char* end, std::string_view& line)
    {
        const char* newline = FindLineEnd(data, end);
        if (newline == nullptr) {
            line = std::string_view(data, end - data);
            return end;
        }
        std::size_t length = newline - data;
        if (length > 0 && data[length - 1] == '\r')
            --length;
        line = std::string_view(data, length);
        return newline + 1;
    }

    void FormatChunk(Slot& slot)
    {
        slot.output.clear();
        slot.messages.clear();
        slot.bad.clear();
        slot.lines = 0;
        const char* data = slot.input.data();
        const char* const end = data + slot.inputSize;
        if (inPlace_.write != nullptr) {
            FormatChunkInPlace(slot);
            return;
        }
        std::string error;
        while (data != end) {
            std::string_view line;
            const char* const next = NextLine(data, end, line);
            if (!format_(line, slot.output, error)) {
                slot.messages += error;
                slot.bad.push_back({slot.lines, slot.output.size(), slot.messages.size()});
            }
            ++slot.lines;
            data = next;
        }
    }

    // FormatChunk with the in-place formatter tried first, writing straight
    // into the slot's direct buffer; the LineFormatter's text goes through
    // `other` and is copied in.
    void FormatChunkInPlace(Slot& slot)
    {
        std::size_t used = 0;
        std::size_t linesLeft = CountLineEnds(slot.input.data(), slot.inputSize) + 1;
        // Room for this many lines at a time: the memory stays what the
        // chunk's lines need, however many of them the LineFormatter takes.
        constexpr std::size_t kLinesAtOnce = 16384;
        const auto makeRoom = [&](std::size_t bytes) {
            if (slot.directCapacity - used >= bytes)
                return;
            const std::size_t lines = std::min(linesLeft, kLinesAtOnce);
            const std::size_t capacity =
                std::max(slot.directCapacity + slot.directCapacity / 2,
                         used + std::max(bytes, lines * inPlace_.maxBytes));
            auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
            if (used > 0)
                std::memcpy(bigger.get(), slot.direct.get(), used);
            slot.direct = std::move(bigger);
            slot.directCapacity = capacity;
        };
        std::string other;
        std::string error;
        const char* data = slot.input.data();
        const char* const end = data + slot.inputSize;
        while (data != end) {
            std::string_view line;
            const char* const next = NextLine(data, end, line);
            makeRoom(inPlace_.maxBytes);
            std::size_t written = inPlace_.write(line, slot.direct.get() + used);
            if (written == 0) {
                other.clear();
                if (format_(line, other, error)) {
                    makeRoom(other.size());
                    std::memcpy(slot.direct.get() + used, other.data(), other.size());
                    written = other.size();
                } else {
                    slot.messages += error;
                    slot.bad.push_back({slot.lines, used, slot.messages.size()});
                }
            }
            used += written;
            ++slot.lines;
            --linesLeft;
            data = next;
        }
        slot.directSize = used;
    }

    // The caller's thread: writes formatted chunks in input order.
    void Write()
    {
        std::uint64_t firstLine = 1;
        for (std::uint64_t sequence = 0;; ++sequence) {
            Slot& slot = SlotOf(sequence);
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return (inputEnded_ && sequence >= chunkCount_) ||
                           (slot.stage == Slot::Stage::kFormatted && slot.sequence == sequence);
                });
                if (inputEnded_ && sequence >= chunkCount_)
                    return;
            }
            if (result_.writeError == 0 && !Failed())
                WriteChunk(slot, firstLine);
            firstLine += slot.lines;
            ReleaseBig(slot);
            std::lock_guard lock(mutex_);
            slot.stage = Slot::Stage::kFree;
            if (result_.writeError != 0)
                stopped_ = true;  // read no more: nothing could be written
            changed_.notify_all();
        }
    }

    void WriteChunk(const Slot& slot, std::uint64_t firstLine)
    {
        std::size_t written = 0;
        std::size_t messageStart = 0;
        for (const BadLine& bad : slot.bad) {
            result_.allGood = false;
            if (!WriteOutput(slot.Output().substr(written, bad.outputBefore - written)))
                return;
            written = bad.outputBefore;
            badLine_(firstLine + bad.line,
                     std::string_view(slot.messages)
                         .substr(messageStart, bad.messageEnd - messageStart));
            messageStart = bad.messageEnd;
        }
        WriteOutput(slot.Output().substr(written));
    }

    bool Failed()
    {
        std::lock_guard lock(mutex_);
        return failure_ != nullptr;
    }

    bool WriteOutput(std::string_view text)
    {
        const int error = WriteAll(outFd_, text);
        if (error == 0)
            return true;
        std::lock_guard lock(mutex_);
        result_.writeError = error;
        return false;
    }

    // After a chunk of very long lines or many bad ones, give the room back
    // so that memory stays what the usual chunks need.
    void ReleaseBig(Slot& slot) const
    {
        const std::size_t keep = 8 * chunkBytes_;
        if (slot.directCapacity > keep) {
            slot.direct.reset();
            slot.directCapacity = 0;
        }
        if (slot.output.capacity() > keep) {
            slot.output.clear();
            slot.output.shrink_to_fit();
        }
        if (slot.messages.capacity() > keep) {
            slot.messages.clear();
            slot.messages.shrink_to_fit();
        }
        if (slot.bad.capacity() * sizeof(BadLine) > keep) {
            slot.bad.clear();
            slot.bad.shrink_to_fit();
        }
    }

    const int inFd_;
    const int outFd_;
    const LineFormatter& format_;
    const BadLineSink& badLine_;
    const std::size_t chunkBytes_;
    std::vector<Slot> slots_;
    const std::size_t maxLines_;
    const unsigned workerCount_;
    const InPlaceFormatter inPlace_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t nextToFormat_ = 0;
    std::uint64_t chunkCount_ = 0;
    bool inputEnded_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
    PipelineResult result_;
};

}  // namespace

PipelineResult RunOrderedPipeline(int inFd, int outFd, const LineFormatter& format,
                                  const BadLineSink& badLine, const PipelineOptions& options)
{
    return Pipeline(inFd, outFd, format, badLine, options).Run();
}

}  // namespace huevora
