/*
 * Runs a script and the simulated world in turn, and holds the script to the order of calls the
 * host expects. The script either lives on a fibre that runFrame resumes, or runs on the caller's
 * stack in runScriptDirect, where each wait advances the world from inside. A host call is opened
 * by hookNativeInit, filled by hookNativePush and carried out by hookNativeCall, which picks the
 * operation by its hash and records it in the trace. Setting terminating_ is how both modes are
 * stopped: after that, host calls answer zeros without reaching a handler.
 */
#include "sim/game.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>

namespace sim {

namespace {

Game* currentGame = nullptr;

struct FrameSystems {
    std::vector<std::pair<int, void (*)(Game&)>> present;
    std::vector<std::pair<int, void (*)(Game&)>> advance;
};
// A local static is built on first use, so FrameSystem objects in other source files can register
// during static initialisation, whatever order those files are initialised in.
FrameSystems& frameSystems() {
    static FrameSystems systems;
    return systems;
}

std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Reads a 64-bit slot by its signature letter. The slot 0x3F800000 prints as 1 for 'f' and as
// 0x3F800000 for 'u', and 0xFFFFFFFF prints as -1 for 'i'. An unknown letter falls back to the
// whole slot in hex.
std::string formatSlot(char kind, std::uint64_t slot) {
    char buf[64];
    switch (kind) {
    case 'i':
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)));
    case 'b':
        return static_cast<std::uint32_t>(slot) ? "true" : "false";
    case 'f': {
        float f = 0.0f;
        const std::uint32_t bits = static_cast<std::uint32_t>(slot);
        std::memcpy(&f, &bits, sizeof f);
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        return buf;
    }
    case 's': {
        const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
        if (text == nullptr) return "null";
        std::string out = "\"";
        for (std::size_t n = 0; text[n] != '\0' && n < 80; ++n)
            out += text[n];
        return out + "\"";
    }
    case 'u':
        return hex(static_cast<std::uint32_t>(slot));
    default:
        return hex(slot);
    }
}

// A signature has one letter per argument, so "iif" fits a call with three. Only the count is
// compared, and the first signature of that length wins.
const std::string_view* matchingSignature(const Operation& op, std::size_t count) {
    for (const std::string_view& sig : op.signatures)
        if (sig.size() == count) return &sig;
    return nullptr;
}

} // namespace

FrameSystem::FrameSystem(FramePhase phase, int order, void (*fn)(Game&)) {
    auto& list = phase == FramePhase::Present ? frameSystems().present : frameSystems().advance;
    list.emplace_back(order, fn);
    // Lower orders run first. The sort is stable, so systems of equal order keep the order in
    // which they registered.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

std::string formatTraceEntry(const TraceEntry& e) {
    std::ostringstream out;
    out << "[frame " << e.frame << " t=" << e.clockMs << "] " << hex(e.hash);
    const std::string_view* sig = e.op ? matchingSignature(*e.op, e.args.size()) : nullptr;
    out << ' ' << (e.op ? e.op->name : "UNKNOWN") << '(';
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        if (k) out << ", ";
        out << formatSlot(sig ? (*sig)[k] : 'v', e.args[k]);
    }
    out << ')';
    if (e.op && e.op->result != '-') {
        out << " -> ";
        // A 'P' result is three floats, one in each of the first three slots.
        if (e.op->result == 'P')
            out << '(' << formatSlot('f', e.result[0]) << ", " << formatSlot('f', e.result[1]) << ", "
                << formatSlot('f', e.result[2]) << ')';
        else
            out << formatSlot(e.op->result, e.result[0]);
    }
    if (!e.note.empty()) out << "  // " << e.note;
    return out.str();
}

Game::Game(GameOptions options) : options_(options), clockMs_(options.startClockMs) {
    if (currentGame != nullptr) {
        std::fprintf(stderr, "sim: only one game at a time\n");
        std::abort();
    }
    currentGame = this;
}

Game::~Game() {
    // Set before the fibre goes, so that a host call the script makes on its way out gets zeros
    // instead of running a handler. currentGame is cleared only after that.
    terminating_ = true;
    fibre_.reset();
    currentGame = nullptr;
}

std::size_t Game::nextStateSlot() {
    static std::atomic<std::size_t> slots{0};
    return slots++;
}

Game* Game::current() {
    return currentGame;
}

void Game::attach(LibraryEntry entry) {
    module_ = reinterpret_cast<HookInstance>(static_cast<std::uintptr_t>(0x180000000ull));
    entry(module_, 1);
}

void Game::detach() {
    // The plug-in's entry would be called with reason 0 by the loader; the hook then stops the script.
}

bool Game::scriptFinished() const {
    return directFinished_ || (fibre_ && fibre_->finished());
}

std::int64_t Game::calendarSeconds() const {
    // The unsigned difference stays right when the clock wraps. Part seconds are dropped: 2500 ms
    // after the start counts as 2.
    return options_.startCalendarSeconds + static_cast<std::int64_t>(clockMs_ - options_.startClockMs) / 1000;
}

void Game::runFrame() {
    std::uint32_t wait = 0;
    if (scriptEntry_ != nullptr && !terminating_) {
        if (!fibre_) fibre_ = std::make_unique<ScriptFibre>(scriptEntry_);
        // Without a requested wait the value stays 0, and advanceWorld still moves the world by
        // one frame.
        if (auto requested = fibre_->resume()) wait = *requested;
    }
    advanceWorld(wait);
}

void Game::runFrames(int count) {
    for (int n = 0; n < count; ++n)
        runFrame();
}

void Game::runFor(std::uint32_t ms) {
    // The end can be overshot, since one runFrame covers the whole wait the script asked for.
    const std::uint32_t end = clockMs_ + ms;
    while (static_cast<std::int32_t>(end - clockMs_) > 0)
        runFrame();
}

// With maxMs of 0 no frame runs and done is asked once. On a timeout it is asked twice about the
// same last frame, so it should have no side effects.
bool Game::runUntil(const std::function<bool()>& done, std::uint32_t maxMs) {
    const std::uint32_t end = clockMs_ + maxMs;
    while (static_cast<std::int32_t>(end - clockMs_) > 0) {
        runFrame();
        if (done()) return true;
    }
    return done();
}

void Game::runScriptDirect(std::uint32_t ms, const std::function<bool()>& afterFrame) {
    // One direct run per game: terminating_ stays set afterwards, and a game that already has a
    // fibre cannot change over.
    if (scriptEntry_ == nullptr || terminating_ || fibre_ || directFinished_) return;
    direct_ = true;
    directEndMs_ = clockMs_ + ms;
    afterFrame_ = afterFrame ? &afterFrame : nullptr;
    // The script may swallow the tear-down on its way out: returning after it is no finish.
    try {
        scriptEntry_();
    } catch (const ScriptTerminated&) {
    }
    directFinished_ = !terminating_;
    direct_ = false;
    afterFrame_ = nullptr;
    terminating_ = true;
}

void Game::advanceWorld(std::uint32_t waitMs) {
    // Rounds the wait up to whole frames: with 16 ms frames a wait of 33 gives (33 + 15) / 16 = 3.
    // A wait of 0 still costs one frame, or a script that only waits 0 would stop the clock.
    std::uint32_t frames = (waitMs + options_.frameMs - 1) / options_.frameMs;
    if (frames == 0) frames = 1;
    for (std::uint32_t n = 0; n < frames; ++n) {
        // The present systems see the clock as it was while the script ran; the advance systems
        // run after it has moved and after the scheduled functions.
        for (auto& [order, fn] : frameSystems().present)
            fn(*this);
        clockMs_ += options_.frameMs;
        ++frame_;
        while (!scheduled_.empty() && static_cast<std::int32_t>(clockMs_ - scheduled_.begin()->first) >= 0) {
            // Taken out of the queue before it is called, so the function may schedule others
            // itself. One that is already due runs in this same loop.
            auto fn = std::move(scheduled_.begin()->second);
            scheduled_.erase(scheduled_.begin());
            fn(*this);
        }
        for (auto& [order, fn] : frameSystems().advance)
            fn(*this);
    }
}

void Game::at(std::uint32_t ms, std::function<void(Game&)> fn) {
    scheduled_.emplace(ms, std::move(fn));
}

void Game::keyDown(std::uint32_t vk) {
    // The handler is called at once on the caller's stack, not in the next frame. The last two
    // arguments are what tell a press from a release.
    if (keyboard_) keyboard_(vk, 1, 0, 0, 0, 0, 0);
}

void Game::keyUp(std::uint32_t vk) {
    if (keyboard_) keyboard_(vk, 1, 0, 0, 0, 1, 1);
}

void Game::tapKey(std::uint32_t vk) {
    keyDown(vk);
    keyUp(vk);
}

// The pointers lead into the trace, which drops its oldest entries at its limit, so use them
// before the script makes more calls.
std::vector<const TraceEntry*> Game::callsTo(std::uint64_t hash) const {
    std::vector<const TraceEntry*> out;
    for (const TraceEntry& e : trace_)
        if (e.hash == hash) out.push_back(&e);
    return out;
}

std::string Game::traceText(std::size_t lastCount) const {
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping: with 5 entries and 20 asked
    // for, it starts at 0.
    const std::size_t first = trace_.size() > lastCount ? trace_.size() - lastCount : 0;
    for (std::size_t k = first; k < trace_.size(); ++k)
        out += formatTraceEntry(trace_[k]) + '\n';
    return out;
}

void Game::violation(std::string message) {
    std::fprintf(stderr, "sim: PROTOCOL VIOLATION: %s\n%s", message.c_str(), traceText(20).c_str());
    violations_.push_back(std::move(message));
    // Set before the throws, so the script is already marked as ended while it unwinds. Off the
    // script, and for a fibre on Windows, nothing is thrown and this returns, so callers must be
    // ready to carry on.
    terminating_ = true;
    if (direct_ && !offScript_) throw ScriptTerminated{};
#if !defined(_WIN32)
    if (fibre_ && fibre_->onScript()) throw ScriptTerminated{};
#endif
}

void Game::requireScriptFibre(const char* what) {
    if (direct_ && offScript_) violation(std::string(what) + " called outside the script");
    if (fibre_ && !fibre_->onScript()) violation(std::string(what) + " called outside the script fibre");
}

void Game::hookScriptRegister(HookInstance module, HookScriptEntry entry) {
    if (scriptEntry_ != nullptr) violation("scriptRegister called twice");
    module_ = module;
    scriptEntry_ = entry;
}

void Game::hookScriptUnregister(HookInstance module) {
    if (module != module_) violation("scriptUnregister with another module");
    terminating_ = true;
    fibre_.reset();
    scriptEntry_ = nullptr;
}

void Game::hookKeyboardRegister(HookKeyboardHandler handler) {
    keyboard_ = handler;
}

void Game::hookKeyboardUnregister(HookKeyboardHandler handler) {
    if (handler != keyboard_) violation("keyboardHandlerUnregister with another handler");
    keyboard_ = nullptr;
}

void Game::hookScriptWait(std::uint32_t ms) {
    if (direct_) {
        if (offScript_) return violation("scriptWait called outside the script");
        // A wait between nativeInit and nativeCall would let the world move under a half-built
        // call.
        if (callOpen_) violation("scriptWait inside an unfinished host call");
        advanceWorld(ms);
        bool goOn = true;
        if (afterFrame_ != nullptr && !terminating_) {
            // Marks the callback as outside the script, so a host call or a wait made from it is
            // reported as a violation.
            offScript_ = true;
            goOn = (*afterFrame_)();
            offScript_ = false;
        }
        if (!goOn || terminating_ || static_cast<std::int32_t>(clockMs_ - directEndMs_) >= 0) {
            // Set before the throw, so that runScriptDirect can tell this stop from a script that
            // returned by itself, even if the script catches the exception.
            terminating_ = true;
            throw ScriptTerminated{};
        }
        return;
    }
    if (!fibre_ || !fibre_->onScript()) {
        violation("scriptWait called outside the script fibre");
        return;
    }
    if (callOpen_) violation("scriptWait inside an unfinished host call");
    // The value handed over here comes out of resume() in runFrame, which passes it on to
    // advanceWorld.
    fibre_->yield(ms);
}

void Game::hookNativeInit(std::uint64_t hash) {
    requireScriptFibre("nativeInit");
    if (callOpen_) violation("nativeInit before the previous call was made");
    callOpen_ = true;
    callHash_ = hash;
    callArgs_.clear();
}

void Game::hookNativePush(std::uint64_t value) {
    if (!callOpen_) violation("nativePush64 without nativeInit");
    callArgs_.push_back(value);
}

std::uint64_t* Game::hookNativeCall() {
    // The buffer is shared by all calls, so the pointer returned is good only until the next one.
    // Clearing it makes a handler that writes nothing answer 0, not the previous result.
    std::fill(std::begin(result_), std::end(result_), 0);
    if (!callOpen_) {
        violation("nativeCall without nativeInit");
        return result_;
    }
    // Closed before any check, so a rejected call does not make the next nativeInit look like a
    // violation too.
    callOpen_ = false;
    if (terminating_) return result_;
    const Operation* op = findOperation(callHash_);
    TraceEntry entry;
    entry.frame = frame_;
    entry.clockMs = clockMs_;
    entry.hash = callHash_;
    entry.op = op;
    const bool wellFormed = op != nullptr && matchingSignature(*op, callArgs_.size()) != nullptr;
    // Without a trace to keep, only a faulty call needs its arguments copied, for the report.
    if (options_.traceLimit > 0 || options_.echoTrace || !wellFormed) entry.args = callArgs_;
    if (op == nullptr) {
        // Recorded before the report, so that the trace printed by violation() ends with the
        // faulty call.
        trace_.push_back(entry);
        violation("unknown host operation " + hex(callHash_) + " with " + std::to_string(callArgs_.size()) +
                  " arguments");
        return result_;
    }
    if (!wellFormed) {
        trace_.push_back(entry);
        violation(std::string("host operation ") + hex(callHash_) + " (" + op->name + ") called with " +
                  std::to_string(callArgs_.size()) + " arguments");
        return result_;
    }
    // The handler writes into result_ and can leave a remark in the entry's note, which is why the
    // entry is stored only after it has run.
    Call call{*this, callHash_, callArgs_.data(), callArgs_.size(), result_, &entry.note};
    op->handler(call);
    std::copy(result_, result_ + 3, entry.result);
    if (options_.echoTrace) std::fprintf(stderr, "%s\n", formatTraceEntry(entry).c_str());
    if (options_.traceLimit > 0) {
        if (trace_.size() >= options_.traceLimit) trace_.pop_front();
        trace_.push_back(std::move(entry));
    }
    return result_;
}

} // namespace sim
