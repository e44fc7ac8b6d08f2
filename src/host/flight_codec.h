// The flight recording's byte format, one event at a time. Both sides keep the same table of
// what each call site (the k-th call or clock read of a frame) did in the frame before, so that
// a call that repeats its last answer costs one byte and a frame that repeats the one before,
// byte for byte, costs nothing but a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace rs::host::flight {

enum class Tag : std::uint8_t {
    CallSame = 1,  // the site's call again, with its last answer
    CallDelta = 2, // the site's call again, the answer given as differences
    CallFull = 3,  // a call spelt out
    Wait = 4,      // scriptWait: the end of a frame
    Key = 5,       // a keyboard event, delivered as the frame begins
    ClockDelta = 6,
    ClockRaw = 7,
    LocalTime = 8,
    File = 9,           // a data file's bytes, as read
    Repeat = 10,        // the frame before, n times more
    Mark = 11,          // a note in the stream (a report written here)
    CallArgsDelta = 12, // the site's operation again, arguments and answer as differences
};

enum class ClockKind : std::uint8_t { Tick = 0, Calendar = 1 };

constexpr std::size_t maxCallSlots = 32;
constexpr std::size_t maxOuts = 4;
constexpr std::size_t maxOutBytes = 1024;
constexpr std::size_t maxTextBytes = 1024;
constexpr std::size_t siteCount = 256;
// Larger than any one event but a file's.
constexpr std::size_t maxEventBytes =
    1 + 8 + 1 + maxCallSlots * 10 + 1 + 3 * 10 + 1 + maxOuts * (1 + 3 + maxOutBytes) + 1 + 3 + maxTextBytes;

// A host call as recorded: texts passed in are their hash, pointers passed in 0 or 1. Made for
// every call: the arrays are left unset, only their first argCount, resultCount, outCount count.
struct CallEvent {
    std::uint64_t hash = 0;
    std::uint8_t argCount = 0;
    std::uint64_t args[maxCallSlots];
    bool resultNull = false; // the host gave no result slots
    std::uint8_t resultCount = 0;
    std::uint64_t result[3];
    // Bytes the host wrote through pointer arguments.
    std::uint8_t outCount = 0;
    std::uint8_t outArg[maxOuts];
    std::uint16_t outSize[maxOuts];
    const std::uint8_t* out[maxOuts];
    // A text the host answered with (its own).
    bool hasText = false;
    std::uint16_t textSize = 0;
    const char* text = nullptr;
};

struct KeyEvent {
    std::uint32_t key = 0;
    std::uint16_t repeats = 0;
    std::uint8_t scanCode = 0;
    bool extended = false, altHeld = false, wasDownBefore = false, isUpNow = false;
};

// What a site remembers of its last event; texts and written bytes by a 64-bit hash.
struct Site {
    Tag kind{};
    std::uint64_t hash = 0;
    std::uint8_t argCount = 0;
    std::uint64_t args[maxCallSlots] = {};
    bool resultNull = false;
    std::uint8_t resultCount = 0;
    std::uint64_t result[3] = {};
    std::uint64_t outsHash = 0;
    std::uint64_t textHash = 0;
    ClockKind clock{};
    std::int64_t clockValue = 0;
    // A call without written bytes or text: its counts in one word (else ~0), for the quick check.
    std::uint32_t plainShape = ~0u;
};

constexpr std::uint32_t plainShapeOf(std::uint8_t argCount, bool resultNull, std::uint8_t resultCount) {
    return argCount | (static_cast<std::uint32_t>(resultCount) << 8) | (resultNull ? 1u << 16 : 0u);
}

std::uint64_t hashBytes(const void* data, std::size_t size);
std::uint64_t hashText(const char* text); // 0 for null

// Writes into a caller's buffer; `overflow` once it did not fit (the bytes are then unusable).
struct ByteSink {
    std::uint8_t* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
    bool overflow = false;

    void put(std::uint8_t b) {
        if (size < capacity)
            data[size++] = b;
        else
            overflow = true;
    }
    void varint(std::uint64_t v);
    void signedVarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void bytes(const void* p, std::size_t n);
};

class Encoder {
  public:
    void reset();
    // Each writes one event; calls and clock reads take the next site of the frame.
    void call(ByteSink& out, const CallEvent& call);
    // Whether the next site holds this very call with this answer (and nothing written, no text):
    // the common case of a steady frame, answered without building the call.
    bool repeatsSite(std::uint64_t hash, const std::uint64_t* args, std::uint8_t argCount, bool resultNull,
                     std::uint8_t resultCount, const std::uint64_t* result) const {
        if (siteIndex_ >= siteCount) return false;
        const Site& s = sites_[siteIndex_];
        if (s.hash != hash || s.plainShape != plainShapeOf(argCount, resultNull, resultCount)) return false;
        for (std::size_t k = 0; k < argCount; ++k)
            if (s.args[k] != args[k]) return false;
        for (std::size_t k = 0; k < resultCount; ++k)
            if (s.result[k] != result[k]) return false;
        return true;
    }
    // The site repeatsSite found, taken (its byte is the caller's to write).
    void takeSite() { ++siteIndex_; }
    void wait(ByteSink& out, std::uint32_t ms);
    void key(ByteSink& out, const KeyEvent& key);
    void clock(ByteSink& out, ClockKind kind, std::int64_t value);
    void localTime(ByteSink& out, const std::tm& t);
    static void fileHeader(ByteSink& out, const char* path, bool present, std::size_t size);
    static void repeat(ByteSink& out, std::uint64_t frames);
    static void mark(ByteSink& out, std::uint64_t code);

  private:
    Site* nextSite() { return siteIndex_ < siteCount ? &sites_[siteIndex_++] : (++siteIndex_, nullptr); }
    Site sites_[siteCount];
    std::size_t siteIndex_ = 0;
};

// One decoded event, owning its bytes.
struct Event {
    Tag kind{};
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> args;
    bool resultNull = false;
    std::vector<std::uint64_t> result;
    struct Out {
        std::uint8_t arg = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Out> outs;
    bool hasText = false;
    std::string text;
    std::uint32_t waitMs = 0;
    KeyEvent key;
    ClockKind clock{};
    std::int64_t clockValue = 0;
    std::tm localTime{};
    std::string path; // File
    bool present = false;
    std::vector<std::uint8_t> fileBytes;
    std::uint64_t mark = 0;
};

// Reads a whole stream; every fault of the bytes is an error, never a crash, and no more than
// `frameLimit` frames are produced however the repeats are written.
class Decoder {
  public:
    Decoder(const std::uint8_t* data, std::size_t size, std::uint64_t frameLimit);
    // False at the end or on an error (then error() says what and where).
    bool next(Event& event);
    const std::string& error() const { return error_; }
    std::uint64_t frame() const { return frames_; } // waits decoded so far
    std::size_t offset() const { return pos_; }

  private:
    struct DecodedSite {
        Site site;
        std::vector<Event::Out> outs;
        bool hasText = false;
        std::string text;
    };
    bool fail(const char* what);
    bool byte(std::uint8_t& b);
    bool varint(std::uint64_t& v);
    bool signedVarint(std::int64_t& v);
    bool raw(void* p, std::size_t n);
    bool decodeCall(Tag tag, Event& e);
    bool decodeOutsAndText(Event& e, bool full, const DecodedSite* before);
    DecodedSite* nextSite();

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_; // of what is being read: the stream, or the frame being repeated
    std::uint64_t frameLimit_;
    std::uint64_t frames_ = 0;
    std::size_t bodyStart_ = 0;
    std::size_t prevBegin_ = 0, prevEnd_ = 0;
    bool havePrev_ = false;
    std::uint64_t repeatsLeft_ = 0;
    std::size_t resumeAt_ = 0; // where the stream goes on after the repeats
    bool repeating_ = false;
    std::vector<DecodedSite> sites_;
    std::size_t siteIndex_ = 0;
    std::string error_;
};

} // namespace rs::host::flight
