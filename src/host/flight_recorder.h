// The flight recording: every event of the seam, encoded, in a stream of 64 KiB chunks under a
// limit. A frame whose bytes equal the frame before is counted, not stored. Nothing here throws
// or blocks: when memory or the limit runs out the recording stops where it is.
#pragma once

#include "host/flight_codec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rs::host::flight {

class Recorder {
  public:
    static constexpr std::size_t chunkBytes = 64 * 1024;
    static constexpr std::size_t defaultLimitBytes = 16u << 20;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts afresh with a limit in bytes; 0 switches the recording off.
    void start(std::size_t limitBytes);
    // A new limit for the recording under way (0: off, and its memory given back).
    void setLimit(std::size_t limitBytes);
    bool on() const { return on_; }

    void call(const CallEvent& call);
    // A call repeating its site's call and answer: one byte. False (nothing recorded) otherwise.
    bool repeatedCall(std::uint64_t hash, const std::uint64_t* args, std::uint8_t argCount, bool resultNull,
                      std::uint8_t resultCount, const std::uint64_t* result) {
        if (!on_ || bodySize_ >= bodyBytes ||
            !encoder_.repeatsSite(hash, args, argCount, resultNull, resultCount, result))
            return false;
        encoder_.takeSite();
        bodies_[body_][bodySize_++] = static_cast<std::uint8_t>(Tag::CallSame);
        return true;
    }
    void wait(std::uint32_t ms);
    void key(const KeyEvent& key);
    void clock(ClockKind kind, std::int64_t value);
    void localTime(const std::tm& t);
    void file(const char* path, bool present, const void* bytes, std::size_t size);
    void mark(std::uint64_t code);

    // The whole recording so far, the frame under way included, as one stream.
    void copyTo(std::vector<std::uint8_t>& out) const;
    // Frames in copyTo's stream, and whether the recording stopped full (and after how many).
    std::uint64_t frames() const { return streamFrames_ + pendingRepeats_; }
    bool full() const { return full_; }
    std::size_t bytes() const { return total_; }
    std::size_t chunkCount() const { return chunks_.size(); }

  private:
    bool append(const std::uint8_t* data, std::size_t size);
    bool flushRepeats();
    void addEvent(const ByteSink& event);
    void stopFull();
    void release();

    bool on_ = false;
    bool full_ = false;
    std::size_t limit_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
    std::size_t used_ = chunkBytes; // in the last chunk
    std::size_t total_ = 0;
    std::uint64_t streamFrames_ = 0;
    std::uint64_t pendingRepeats_ = 0;

    static constexpr std::size_t bodyBytes = 16 * 1024;
    std::uint8_t bodies_[2][bodyBytes] = {};
    int body_ = 0; // the frame under way; the other holds the frame before
    std::size_t bodySize_ = 0, prevSize_ = 0;
    bool bodySpilled_ = false, prevValid_ = false;
    std::uint8_t event_[maxEventBytes] = {};
    Encoder encoder_;
};

} // namespace rs::host::flight
