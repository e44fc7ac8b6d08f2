/*
 * Saves a session of hook calls to a binary file, loads it back, and answers by operation hash how
 * pointer arguments and text results are to be treated. The writer and the reader walk the same
 * fields in the same order with nothing in the file to name them, so a change to one needs the
 * matching change in the other. Reading stops at the first field that fails, and success is
 * reported only after the last frame's position and the closing wait have been checked.
 */
#include "host_recording.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace bench {

namespace {

// Eight characters with no terminator, so this is written by size and compared with memcmp, never
// as a C string.
constexpr char magic[8] = {'R', 'S', 'R', 'E', 'C', '0', '0', '1'};

class Writer {
  public:
    explicit Writer(std::ofstream& out) : out_(out) {}
    template <typename T>
    void put(const T& v) {
        // Copies the value's memory as it is, so the file keeps the machine's byte order and T
        // must be plain data. An array goes out whole: a call's result is three 64-bit slots, 24
        // bytes.
        out_.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void bytes(const void* p, std::size_t n) {
        // The length is in bytes, not elements: three argument slots are stored as 24.
        put(static_cast<std::uint32_t>(n));
        out_.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
    }

  private:
    std::ofstream& out_;
};

class Reader {
  public:
    explicit Reader(std::ifstream& in) : in_(in) {}
    template <typename T>
    bool get(T& v) {
        return static_cast<bool>(in_.read(reinterpret_cast<char*>(&v), sizeof v));
    }
    template <typename Container>
    bool bytes(Container& c, std::size_t elementSize) {
        std::uint32_t n = 0;
        // The length is checked before the resize, so a damaged one cannot ask for more than 64
        // MiB or leave a partial element. With 8-byte elements, 24 gives three and 20 is refused.
        if (!get(n) || n % elementSize != 0 || n > (64u << 20)) return false;
        c.resize(n / elementSize);
        return n == 0 || static_cast<bool>(in_.read(reinterpret_cast<char*>(c.data()), n));
    }

  private:
    std::ifstream& in_;
};

} // namespace

bool writeRecording(const Recording& r, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Writer w(out);
    out.write(magic, sizeof magic);
    w.bytes(r.state.data(), r.state.size());
    w.put(r.startTick);
    w.put(r.startCalendar);
    w.put(static_cast<std::uint64_t>(r.lastFrameBegin));
    w.put(static_cast<std::uint64_t>(r.calls.size()));
    for (const RecordedCall& c : r.calls) {
        // This flag tells the reader which of two layouts follows; a wait has only its length and
        // the two clocks.
        w.put(static_cast<std::uint8_t>(c.isWait));
        if (c.isWait) {
            w.put(c.waitMs);
            w.put(c.tickAfter);
            w.put(c.calendarAfter);
            continue;
        }
        w.put(c.hash);
        w.bytes(c.args.data(), c.args.size() * sizeof(std::uint64_t));
        w.put(c.result);
        w.put(static_cast<std::uint8_t>(c.outs.size()));
        for (const OutWrite& o : c.outs) {
            w.put(o.argIndex);
            w.bytes(o.bytes.data(), o.bytes.size());
        }
        w.put(static_cast<std::uint8_t>(c.resultIsText));
        w.bytes(c.text.data(), c.text.size());
    }
    return static_cast<bool>(out);
}

bool readRecording(const std::filesystem::path& file, Recording& r, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no recording " + file.string();
        return false;
    }
    char head[sizeof magic] = {};
    in.read(head, sizeof head);
    // A file shorter than the magic fails the read and is refused here too.
    if (!in || std::memcmp(head, magic, sizeof magic) != 0) {
        error = file.string() + " is not a recording";
        return false;
    }
    Reader rd(in);
    std::uint64_t lastFrameBegin = 0, count = 0;
    // The && chain reads the fields in file order and stops at the first failure. The bound on
    // count comes last, so the resize below only sees a number under 16 Mi.
    bool ok = rd.bytes(r.state, 1) && rd.get(r.startTick) && rd.get(r.startCalendar) &&
              rd.get(lastFrameBegin) && rd.get(count) && count < (16u << 20);
    if (ok) r.calls.resize(count);
    for (std::size_t k = 0; ok && k < count; ++k) {
        RecordedCall& c = r.calls[k];
        std::uint8_t flag = 0;
        ok = rd.get(flag);
        c.isWait = flag != 0;
        if (!ok) break;
        if (c.isWait) {
            ok = rd.get(c.waitMs) && rd.get(c.tickAfter) && rd.get(c.calendarAfter);
            continue;
        }
        std::uint8_t outs = 0;
        ok = rd.get(c.hash) && rd.bytes(c.args, sizeof(std::uint64_t)) && rd.get(c.result) && rd.get(outs);
        c.outs.resize(outs);
        for (OutWrite& o : c.outs)
            ok = ok && rd.get(o.argIndex) && rd.bytes(o.bytes, 1) && o.argIndex < c.args.size();
        ok = ok && rd.get(flag) && rd.bytes(c.text, 1);
        c.resultIsText = flag != 0;
    }
    r.lastFrameBegin = static_cast<std::size_t>(lastFrameBegin);
    // The order matters: with no calls, even index 0 is out of range, so back() is not reached on
    // an empty vector. On failure r may already be partly filled.
    if (!ok || r.lastFrameBegin >= r.calls.size() || !r.calls.back().isWait) {
        error = file.string() + " is truncated or malformed";
        return false;
    }
    return true;
}

const std::vector<PointerOutput>& pointerOutputs() {
    // Columns are hash, argument index, bytes and sizeFromArg. The event data row takes its size
    // from argument 3: a value of 4 there means 4 slots, 32 bytes.
    static const std::vector<PointerOutput> table = {
        {0x3A87E44BB9A01D54, 1, 4, -1},  // current ped weapon
        {0x57EC5FA4D4D6AFCA, 2, 0, 3},   // event data: the buffer, its size in slots
        {0x4971D2F8162B9674, 0, 4, -1},  // release ped
        {0x886DFD3E185C8A89, 4, 32, -1}, // inventory GUID: the four slots it fills
        {0xF2C3C9DA47AAA54A, 0, 4, -1},  // remove blip
        {0xA6817C110B830EAD, 1, 4, -1},  // entity the player aims at
        {0xAE663DDD99C8A670, 1, 4, -1},  // entity the player targets
        {0x4CD38C78BD19A497, 0, 4, -1},  // delete object
        {0xE8854A4326B9E12B, 0, 4, -1},  // open task sequence
        {0x3841422E9C488D8C, 0, 4, -1},  // clear task sequence
        {0x24FA4267BB8D2431, 3, 4, -1},  // ground height below point
    };
    return table;
}

bool pointerArgumentsReadOnly(std::uint64_t hash) {
    static const std::uint64_t readOnly[] = {
        0x8E04FEDD28D42462, // ped speaks line
        0x5AE99C571D5BBE5D, // post script event
        0xB249EBCB30DD88E0, // post feed notification
        0x049D5C615BD38BAD, // show help message
    };
    return std::find(std::begin(readOnly), std::end(readOnly), hash) != std::end(readOnly);
}

bool resultIsText(std::uint64_t hash, std::size_t argCount) {
    // The argument count is part of the match: the same hash with another count is not treated as
    // text.
    return hash == 0xFA925AC00EB830B9 && argCount == 2; // item display name
}

} // namespace bench
