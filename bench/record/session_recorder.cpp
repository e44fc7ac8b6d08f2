/*
 * Turns the hook's callbacks into recorded entries: an init starts one, pushes add its arguments,
 * and the call completes it with the result slots, the bytes behind known output pointers and any
 * text. A finished wait becomes an entry of its own, with the clocks as they stand after it. The
 * checks are told of each entry once it is appended. The first operation whose pointer use is
 * unknown leaves an error text, which the frame loop in recordSteadyFrame reads after each frame.
 */
#include "session_recorder.h"

#include "sim/game.h"
#include "sim/operations.h"

#include <cstring>
#include <sstream>

namespace bench {

SessionRecorder::SessionRecorder(const sim::Game& game) : game_(game) {
    recording_.startTick = game.clockMs();
    recording_.startCalendar = game.calendarSeconds();
    setHookObserver(this);
}

SessionRecorder::~SessionRecorder() {
    setHookObserver(nullptr);
}

void SessionRecorder::onInit(std::uint64_t hash) {
    current_ = RecordedCall{};
    current_.hash = hash;
}

void SessionRecorder::onPush(std::uint64_t value) {
    current_.args.push_back(value);
}

void SessionRecorder::onCall(const std::uint64_t* slots) {
    std::memcpy(current_.result, slots, sizeof current_.result);
    bool hasOutput = false;
    for (const PointerOutput& out : pointerOutputs()) {
        if (out.hash != current_.hash || out.argIndex >= current_.args.size()) continue;
        hasOutput = true;
        std::size_t bytes = out.bytes;
        // The argument counts 8-byte slots and only its low 32 bits are used: a value of 4 copies
        // 32 bytes.
        if (out.sizeFromArg >= 0 && static_cast<std::size_t>(out.sizeFromArg) < current_.args.size())
            bytes = static_cast<std::uint32_t>(current_.args[static_cast<std::size_t>(out.sizeFromArg)]) * 8u;
        const auto* p =
            reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(current_.args[out.argIndex]));
        if (p == nullptr || bytes == 0) continue;
        // The bytes are copied, as the caller's buffer need not outlive the call.
        current_.outs.push_back(OutWrite{out.argIndex, std::vector<std::uint8_t>(p, p + bytes)});
    }
    // Every operation with a pointer argument must be known to write through it or not.
    const sim::Operation* op = sim::findOperation(current_.hash);
    // Only the first such operation is kept.
    if (op != nullptr && !hasOutput && !pointerArgumentsReadOnly(current_.hash) && error_.empty()) {
        for (std::string_view sig : op->signatures)
            if (sig.size() == current_.args.size() && sig.find('p') != std::string_view::npos) {
                std::ostringstream why;
                why << "host operation 0x" << std::hex << current_.hash << " (" << op->name
                    << ") takes a pointer the recorder does not know";
                error_ = why.str();
            }
    }
    if (resultIsText(current_.hash, current_.args.size())) {
        current_.resultIsText = true;
        const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[0]));
        current_.text = text ? text : "";
    }
    recording_.calls.push_back(std::move(current_));
    // current_ has been moved from by now, so the checks read the stored entry.
    checks_.onCall(recording_.calls.back());
    current_ = RecordedCall{};
}

void SessionRecorder::onWaitEnded(HookDword ms) {
    RecordedCall wait;
    wait.isWait = true;
    wait.waitMs = static_cast<std::uint32_t>(ms);
    // The clocks are read after the wait, as the replay moves its own only at waits.
    wait.tickAfter = game_.clockMs();
    wait.calendarAfter = game_.calendarSeconds();
    recording_.calls.push_back(std::move(wait));
    checks_.onWait();
}

} // namespace bench
