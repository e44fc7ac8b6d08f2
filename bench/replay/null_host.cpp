/*
 * Answers the plug-in's hook calls and clock reads from one loaded recording. All state sits in a
 * single global: load and seek set the cursor and the clocks, init and the pushes gather a call,
 * and nativeCall or scriptWait compares it with the entry at the cursor, gives the recorded answer
 * and steps on. The first mismatch stores its text and holds the cursor until the next seek.
 * Nothing is locked, so use it from one thread at a time.
 */
#include "null_host.h"

#include "core/platform.h"
#include "host/script_hook.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t maxArgs = 32;

struct Replay {
    const bench::Recording* recording = nullptr;
    std::size_t cursor = 0;
    std::uint32_t tick = 0;
    std::int64_t calendar = 0;
    bool diverged = false;
    char why[256] = {};
    // The call being made.
    bool open = false;
    std::uint64_t hash = 0;
    std::size_t argCount = 0;
    std::uint64_t args[maxArgs] = {};
    // One buffer for all calls: a returned pointer shows the new answer after the next call, so
    // results must be read before it.
    alignas(16) std::uint64_t result[32] = {};
};

Replay replay;

// The expected entry, or null at the end (the replay then diverges).
const bench::RecordedCall* expected() {
    if (replay.recording == nullptr || replay.cursor >= replay.recording->calls.size()) return nullptr;
    return &replay.recording->calls[replay.cursor];
}

template <typename... Args>
void diverge(const char* format, Args... args) {
    // Keeps the first mismatch, as what follows it is mostly its result.
    if (replay.diverged) return;
    replay.diverged = true;
    std::snprintf(replay.why, sizeof replay.why, format, args...);
}

std::uint64_t* zeros() {
    std::memset(replay.result, 0, sizeof replay.result);
    return replay.result;
}

} // namespace

namespace bench::null_host {

void load(const Recording* recording) {
    replay.recording = recording;
    seek(0);
}

void seek(std::size_t index) {
    replay.cursor = index;
    replay.diverged = false;
    replay.why[0] = '\0';
    replay.open = false;
    // These start values stand when no wait comes before index.
    replay.tick = replay.recording ? replay.recording->startTick : 0;
    replay.calendar = replay.recording ? replay.recording->startCalendar : 0;
    // The clocks move only at waits: those after the last wait before index.
    for (std::size_t k = index; replay.recording && k-- > 0;) {
        // Walks back from index - 1. With waits at entries 2 and 6, seek(5) looks at 4, 3 and 2
        // and takes the clocks of 2; seek(0) looks at none.
        const RecordedCall& c = replay.recording->calls[k];
        if (c.isWait) {
            replay.tick = c.tickAfter;
            replay.calendar = c.calendarAfter;
            break;
        }
    }
}

std::size_t cursor() {
    return replay.cursor;
}
bool diverged() {
    return replay.diverged;
}
const char* divergence() {
    return replay.why;
}

} // namespace bench::null_host

namespace rs::platform {

std::uint32_t tickCount() {
    return replay.tick;
}
std::int64_t calendarSeconds() {
    return replay.calendar;
}
std::uint64_t highResolutionCount() {
    // Real time, unlike the two clocks above, so values differ from run to run.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
std::uint64_t highResolutionFrequency() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::period::den /
                                      std::chrono::steady_clock::period::num);
}
std::tm localTime(std::int64_t seconds) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(seconds);
    // Broken down as UTC, so the machine's time zone has no effect on a replay.
    gmtime_r(&t, &out);
    return out;
}

} // namespace rs::platform

extern "C" {

// Nothing to register: the bench calls rs::startUp and rs::runFrame itself.
void scriptRegister(HookInstance, HookScriptEntry) {}
void scriptUnregister(HookInstance) {}
void keyboardHandlerRegister(HookKeyboardHandler) {}
void keyboardHandlerUnregister(HookKeyboardHandler) {}

void scriptWait(HookDword ms) {
    if (replay.diverged) return;
    const bench::RecordedCall* e = expected();
    if (e == nullptr || !e->isWait || e->waitMs != ms) {
        diverge("entry %zu: scriptWait(%u) where the recording has %s", replay.cursor,
                static_cast<unsigned>(ms),
                e == nullptr ? "nothing more"
                : e->isWait  ? "another wait"
                             : "a host call");
        return;
    }
    replay.tick = e->tickAfter;
    replay.calendar = e->calendarAfter;
    ++replay.cursor;
}

void nativeInit(std::uint64_t hash) {
    replay.open = true;
    replay.hash = hash;
    replay.argCount = 0;
}

void nativePush64(std::uint64_t value) {
    if (replay.argCount < maxArgs) replay.args[replay.argCount] = value;
    // Counted even when there is no room to store the value, so the comparison in nativeCall still
    // sees the true number.
    ++replay.argCount;
}

std::uint64_t* nativeCall() {
    if (replay.diverged) return zeros();
    const bench::RecordedCall* e = expected();
    // Argument values are not compared, since pointers among them differ between processes.
    if (!replay.open || e == nullptr || e->isWait || e->hash != replay.hash ||
        e->args.size() != replay.argCount) {
        diverge("entry %zu: call of 0x%016" PRIX64
                " with %zu arguments where the recording has %s 0x%016" PRIX64 " with %zu",
                replay.cursor, replay.hash, replay.argCount,
                e == nullptr ? "nothing more,"
                : e->isWait  ? "a wait, not"
                             : "",
                e ? e->hash : 0, e ? e->args.size() : 0);
        return zeros();
    }
    replay.open = false;
    // Written through the pointers of this call, not the recorded ones; a null pointer is passed
    // over.
    for (const bench::OutWrite& out : e->outs)
        if (void* p = reinterpret_cast<void*>(static_cast<std::uintptr_t>(replay.args[out.argIndex])))
            std::memcpy(p, out.bytes.data(), out.bytes.size());
    std::memcpy(replay.result, e->result, sizeof e->result);
    // The recorded pointer means nothing in this process, so the answer points into the
    // recording's own text, which must outlive its use.
    if (e->resultIsText) replay.result[0] = reinterpret_cast<std::uintptr_t>(e->text.c_str());
    ++replay.cursor;
    return replay.result;
}
}
