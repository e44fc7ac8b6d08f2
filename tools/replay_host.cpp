/*
 * Answers the plug-in's host calls, waits, clock and file reads from a recording instead of a
 * game. Each request is compared with the next event, which peek decodes ahead and take consumes;
 * a match returns the recorded answer and a difference ends the replay. The end is an exception
 * thrown through the plug-in, so requests can still arrive while it unwinds, and these get neutral
 * answers. Frames are counted by completed waits.
 */
#include "tools/replay_host.h"

#include "sim/operations.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>

namespace tool {

namespace flight = rs::host::flight;

// Gives just the hash for an operation the table lacks. The buffer holds 2 + 16 characters and the
// terminator.
std::string operationName(std::uint64_t hash) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIX64, hash);
    const sim::Operation* op = sim::findOperation(hash);
    return op != nullptr ? std::string(op->name) + " (" + buf + ")" : std::string(buf);
}

// Pointers are shown as present or null, since their addresses differ from run to run. Text is cut
// at 80 characters to keep the message readable.
std::string describeLiveCall(std::uint64_t hash, const std::uint64_t* slots,
                             const rs::host::CallShape& shape) {
    std::string out = operationName(hash) + " (";
    for (std::size_t k = 0; k < shape.argCount; ++k) {
        if (k != 0) out += ", ";
        const std::uint64_t v = slots[k];
        switch (shape.kinds[k]) {
        case rs::host::SlotKind::Value:
            out += std::to_string(v);
            break;
        case rs::host::SlotKind::Text:
            if (const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(v)))
                out += "\"" + std::string(text).substr(0, 80) + "\"";
            else
                out += "no text";
            break;
        case rs::host::SlotKind::ReadPointer:
        case rs::host::SlotKind::WritePointer:
            out += v != 0 ? "pointer" : "null";
            break;
        }
    }
    return out + ")";
}

std::string describeRecordedCall(const flight::Event& e) {
    std::string out = operationName(e.hash) + " (";
    for (std::size_t k = 0; k < e.args.size(); ++k)
        out += (k != 0 ? ", " : "") + std::to_string(e.args[k]);
    return out + ")";
}

ReplayHost::ReplayHost(const rs::ReportContent& report, std::uint64_t untilFrame)
    : decoder_(report.recording.data(), report.recording.size(), report.frames), untilFrame_(untilFrame) {}

// Repeated calls return the same event until take is called. False means the recording ended or is
// damaged; decoder_.error() tells which.
bool ReplayHost::peek() {
    while (!haveNext_) {
        if (!decoder_.next(next_)) return false;
        if (next_.kind != flight::Tag::Mark) haveNext_ = true;
    }
    return true;
}

// Needs a peek that returned true. The swap avoids copying the event's buffers, and what it leaves
// in next_ is stale until peek decodes over it.
const flight::Event& ReplayHost::take() {
    haveNext_ = false;
    std::swap(taken_, next_);
    return taken_;
}

// Both counters hold what is complete, so 1 is added to name the current one: at the very start it
// gives "frame 1, call 1". Clock and file reads do not count as calls.
std::string ReplayHost::where() const {
    return "frame " + std::to_string(frame_ + 1) + ", call " + std::to_string(callInFrame_ + 1) +
           " of the frame";
}

// The first reason stands: a later stop changes neither end nor message and does not run onStop
// again, but it throws all the same.
void ReplayHost::stop(End end, std::string message) {
    if (end_ == End::Running) {
        end_ = end;
        message_ = std::move(message);
        if (onStop) onStop();
    }
    throw ReplayStopped{};
}

// Every request starts here. A return does not mean the replay is running: during unwinding it
// returns as well, so callers test end_ afterwards. A damaged recording passes through and is
// reported by the caller.
void ReplayHost::checkRunning() {
    if (end_ == End::Running) {
        // The recording ends where the game did (or where it filled): whatever comes next is after it.
        if (!peek() && decoder_.error().empty())
            stop(End::Finished, "the recording ends after frame " + std::to_string(frame_));
        return;
    }
    // Stopped: the plug-in is being unwound; what its clean-up asks gets nothing.
    if (std::uncaught_exceptions() > 0) return;
    throw ReplayStopped{};
}

// Only peeks, so building a message does not consume the event it describes.
std::string ReplayHost::expectedText() {
    if (!peek())
        return decoder_.error().empty() ? "nothing more (the recording ends here)" : "a damaged recording";
    switch (next_.kind) {
    case flight::Tag::CallFull:
        return "a call of " + describeRecordedCall(next_);
    case flight::Tag::Wait:
        return "scriptWait(" + std::to_string(next_.waitMs) + ")";
    case flight::Tag::ClockRaw:
        return next_.clock == flight::ClockKind::Tick ? "a read of the tick counter"
                                                      : "a read of the calendar";
    case flight::Tag::LocalTime:
        return "a read of the local time";
    case flight::Tag::File:
        return "a read of " + next_.path;
    case flight::Tag::Key:
        return "a keyboard event";
    default:
        return "another event";
    }
}

const std::uint64_t* ReplayHost::call(std::uint64_t hash, const std::uint64_t* slots,
                                      const rs::host::CallShape& shape) {
    checkRunning();
    if (end_ != End::Running) {
        // Clean-up code reads a zeroed result, not the previous call's answer.
        std::memset(result_, 0, sizeof result_);
        return result_;
    }
    // The argument counts must agree before the loop below indexes the recorded ones; a mismatch
    // in any part leaves same false and skips the rest.
    bool same = peek() && next_.kind == flight::Tag::CallFull && next_.hash == hash &&
                next_.args.size() == shape.argCount;
    for (std::size_t k = 0; same && k < shape.argCount; ++k)
        same = next_.args[k] == rs::host::recordedArg(k, slots, shape);
    if (same) {
        const rs::host::ResultShape r = shape.result;
        const std::size_t wanted = r == rs::host::ResultShape::ThreeSlots ? 3
                                   : r == rs::host::ResultShape::OneSlot  ? 1
                                                                          : 0;
        // The recorded answer must also fit the shape the plug-in expects: ThreeSlots needs three
        // values, OneSlot one, and Text none, as its string is kept apart. A recorded null fits
        // every shape.
        same = next_.resultNull ||
               (r == rs::host::ResultShape::Text ? next_.result.empty() : next_.result.size() == wanted);
    }
    if (!same) {
        const std::string message = where() + ": the plug-in calls " + describeLiveCall(hash, slots, shape) +
                                    ", the recording has " + expectedText();
        // Damage replaces the difference as the reason, because a call cannot be judged against an
        // event that did not decode.
        if (!decoder_.error().empty())
            stop(End::Diverged, where() + ": the recording is damaged: " + decoder_.error());
        stop(End::Diverged, message);
    }
    const flight::Event& e = take();
    ++callInFrame_;
    if (onCall) onCall({frame_ + 1, hash, slots, &shape, &e});
    for (const flight::Event::Out& out : e.outs) {
        if (out.arg >= shape.argCount) continue;
        void* target = reinterpret_cast<void*>(static_cast<std::uintptr_t>(slots[out.arg]));
        // Copies the smaller of the recorded size and the room at the target: 12 recorded bytes
        // with room for 8 write 8, so the plug-in's memory is not overrun.
        const std::size_t room = rs::host::writtenBytes(hash, out.arg, slots, shape);
        if (target != nullptr)
            std::memcpy(target, out.bytes.data(), out.bytes.size() < room ? out.bytes.size() : room);
    }
    // Comes after the outputs are written, since a call can return null and still have filled its
    // pointers.
    if (e.resultNull) return nullptr;
    std::memset(result_, 0, sizeof result_);
    for (std::size_t k = 0; k < e.result.size() && k < 3; ++k)
        result_[k] = e.result[k];
    if (shape.result == rs::host::ResultShape::Text && e.hasText) {
        texts_.push_back(e.text);
        // The plug-in gets a pointer into this copy, which lasts until 64 later texts have pushed
        // it out. Adding and removing at the ends of a deque does not move the others, so their
        // pointers stay valid.
        if (texts_.size() > 64) texts_.pop_front();
        result_[0] = reinterpret_cast<std::uintptr_t>(texts_.back().c_str());
    }
    return result_;
}

void ReplayHost::wait(std::uint32_t ms) {
    checkRunning();
    if (end_ != End::Running) return;
    if (!peek()) {
        if (!decoder_.error().empty())
            stop(End::Diverged, where() + ": the recording is damaged: " + decoder_.error());
        stop(End::Finished, "the recording ends after frame " + std::to_string(frame_));
    }
    // The length of the wait is compared too: scriptWait(0) against a recorded scriptWait(10) is a
    // difference.
    if (next_.kind != flight::Tag::Wait || next_.waitMs != ms)
        stop(End::Diverged, where() + ": the plug-in waits scriptWait(" + std::to_string(ms) +
                                "), the recording has " + expectedText());
    take();
    ++frame_;
    callInFrame_ = 0;
    if (onFrameEnd) onFrameEnd(frame_, ms);
    // Tested after onFrameEnd, so the last frame asked for is still reported; key events recorded
    // after it are not delivered.
    if (untilFrame_ != 0 && frame_ >= untilFrame_)
        stop(End::Until, "stopped after frame " + std::to_string(frame_));
    // Keys recorded after a wait are delivered before it returns, so the plug-in finds them at the
    // start of its next frame.
    while (peek() && next_.kind == flight::Tag::Key) {
        const flight::KeyEvent key = take().key;
        rs::host::deliverKey(key);
    }
}

// While running, the live value is ignored and the recorded one returned, which keeps decisions
// that depend on time the same as in the recording.
std::int64_t ReplayHost::clock(flight::ClockKind kind, std::int64_t live) {
    checkRunning();
    if (end_ != End::Running) return live;
    if (!peek() || next_.kind != flight::Tag::ClockRaw || next_.clock != kind)
        stop(End::Diverged,
             where() + ": the plug-in reads the " +
                 (kind == flight::ClockKind::Tick ? std::string("tick counter") : std::string("calendar")) +
                 ", the recording has " + expectedText());
    return take().clockValue;
}

std::tm ReplayHost::localTime(const std::tm& live) {
    checkRunning();
    if (end_ != End::Running) return live;
    if (!peek() || next_.kind != flight::Tag::LocalTime)
        stop(End::Diverged,
             where() + ": the plug-in reads the local time, the recording has " + expectedText());
    return take().localTime;
}

// Returns no data, only verifies: the file's presence, size and bytes must equal the recorded
// ones, or the replay would run on other input. Size 0 skips memcmp, as there is nothing to
// compare.
void ReplayHost::fileRead(const char* path, bool present, const void* bytes, std::size_t size) {
    checkRunning();
    if (end_ != End::Running) return;
    if (!peek() || next_.kind != flight::Tag::File || next_.path != path)
        stop(End::Diverged,
             where() + ": the plug-in reads " + std::string(path) + ", the recording has " + expectedText());
    const flight::Event& e = take();
    const bool same = e.present == present && e.fileBytes.size() == size &&
                      (size == 0 || std::memcmp(e.fileBytes.data(), bytes, size) == 0);
    if (!same)
        stop(End::Diverged, where() + ": " + std::string(path) + " does not hold what the recording read");
}

} // namespace tool
