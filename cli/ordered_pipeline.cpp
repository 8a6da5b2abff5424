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
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "line_reader.h"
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
    // What stopped the run in this chunk (out of memory): the output of the
    // chunk's first `lines` lines, outputSize bytes, is good; the rest is not
    // done.
    std::exception_ptr failure;
    std::size_t outputSize = 0;

    std::string_view Output() const
    {
        return direct ? std::string_view(direct.get(), directSize) : std::string_view(output);
    }
};

class Pipeline {
public:
    Pipeline(int inFd, int outFd, const LineFormatter& format, const BadLineSink& badLine,
             const PipelineOptions& options)
        : outFd_(outFd),
          format_(format),
          badLine_(badLine),
          chunkBytes_(options.chunkBytes > 0 ? options.chunkBytes : 1),
          chunks_(inFd, {chunkBytes_, options.maxLinesPerChunk, options.maxLineBytes}),
          maxLineBytes_(options.maxLineBytes),
          slots_(options.chunksInFlight > 0 ? options.chunksInFlight : 1),
          workerCount_(options.workers > 0 ? options.workers : 1),
          inPlace_(options.inPlace.maxBytes > 0 ? options.inPlace : InPlaceFormatter{})
    {
    }

    PipelineResult Run()
    {
        // Whatever fails (a thread that will not start, memory running out
        // on this thread) stops the others and is joined before it is
        // reported: a thread left running would end the process.
        std::vector<std::thread> threads;
        try {
            threads.emplace_back([this] { Read(); });
            for (unsigned k = 0; k < workerCount_; ++k) {
                // One formatter is needed; the others only speed the run
                // up, so one that will not start (no address space left for
                // its stack) leaves the run to those already running.
                try {
                    threads.emplace_back([this] { Format(); });
                } catch (const std::system_error&) {
                    if (k == 0)
                        throw;
                    break;
                }
            }
            Write();
        } catch (...) {
            Stop(std::current_exception());
        }
        for (std::thread& thread : threads)
            thread.join();
        return result_;
    }

private:
    Slot& SlotOf(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }

    // Ends the run early for `failure`, unless something already has.
    void Stop(std::exception_ptr failure)
    {
        std::lock_guard lock(mutex_);
        if (!result_.failure)
            result_.failure = std::move(failure);
        stopped_ = true;
        changed_.notify_all();
    }

    // The reader: fills free slots in turn with whole lines.
    void Read()
    {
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
            bool more = false;
            slot.failure = nullptr;
            try {
                more = chunks_.Next(slot.input, slot.inputSize);
            } catch (...) {
                // Out of memory: the chunk is empty and ends the input; its
                // writer reports the failure after every line before it.
                slot.failure = std::current_exception();
                slot.inputSize = 0;
            }
            std::lock_guard lock(mutex_);
            if (chunks_.ReadError() != 0)
                result_.readError = chunks_.ReadError();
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
            FormatChunk(*slot);
            std::lock_guard lock(mutex_);
            if (slot->failure)
                stopped_ = true;  // read no more: the run ends at this chunk
            slot->stage = Slot::Stage::kFormatted;
            changed_.notify_all();
        }
    }

    // Formats the slot's lines. Running out of memory stops at the line
    // where it happened, which the slot keeps to be reported in its place.
    void FormatChunk(Slot& slot)
    {
        slot.output.clear();
        slot.messages.clear();
        slot.bad.clear();
        slot.lines = 0;
        slot.directSize = 0;
        try {
            if (inPlace_.write != nullptr)
                FormatChunkInPlace(slot);
            else
                FormatChunkInString(slot);
        } catch (...) {
            if (!slot.failure)
                slot.failure = std::current_exception();
        }
        slot.outputSize = slot.Output().size();
    }

    void FormatChunkInString(Slot& slot)
    {
        const char* data = slot.input.data();
        const char* const end = data + slot.inputSize;
        std::string error;
        while (data != end) {
            std::string_view line;
            const char* const next = NextLine(data, end, line, maxLineBytes_);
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
            const char* const next = NextLine(data, end, line, maxLineBytes_);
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
            slot.directSize = used;  // what is good so far, should the next line fail
            ++slot.lines;
            --linesLeft;
            data = next;
        }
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
            if (slot.failure && !Failed()) {
                std::lock_guard lock(mutex_);
                result_.failure = slot.failure;
                result_.failedLine = firstLine + slot.lines;
            }
            firstLine += slot.lines;
            ReleaseBig(slot);
            std::lock_guard lock(mutex_);
            slot.stage = Slot::Stage::kFree;
            if (result_.writeError != 0 || result_.failure)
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
        WriteOutput(slot.Output().substr(written, slot.outputSize - written));
    }

    bool Failed()
    {
        std::lock_guard lock(mutex_);
        return result_.failure != nullptr;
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

    const int outFd_;
    const LineFormatter& format_;
    const BadLineSink& badLine_;
    const std::size_t chunkBytes_;
    ChunkReader chunks_;  // the reader thread's alone
    const std::size_t maxLineBytes_;
    std::vector<Slot> slots_;
    const unsigned workerCount_;
    const InPlaceFormatter inPlace_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t nextToFormat_ = 0;
    std::uint64_t chunkCount_ = 0;
    bool inputEnded_ = false;
    bool stopped_ = false;
    PipelineResult result_;
};

}  // namespace

PipelineResult RunOrderedPipeline(int inFd, int outFd, const LineFormatter& format,
                                  const BadLineSink& badLine, const PipelineOptions& options)
{
    return Pipeline(inFd, outFd, format, badLine, options).Run();
}

}  // namespace huevora
