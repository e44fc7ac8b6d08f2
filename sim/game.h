// The simulated game: answers the plug-in's host calls, runs its script on a fibre, advances a
// deterministic clock on every scriptWait, takes scripted input and records what the player
// would see and every host call.
#pragma once

#include "host/script_hook.h"
#include "sim/operations.h"
#include "sim/script_fibre.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct GameOptions {
    std::uint32_t frameMs = 20;
    std::uint32_t startClockMs = 600000;
    // 5 March 2025 9:07:03, read as local time by the plug-in's log.
    std::int64_t startCalendarSeconds = 1741165623;
    // Host calls kept for the trace; older ones are dropped.
    std::size_t traceLimit = 500000;
    // Print every host call to stderr as it happens.
    bool echoTrace = false;
};

struct TraceEntry {
    std::uint32_t frame = 0;
    std::uint32_t clockMs = 0;
    std::uint64_t hash = 0;
    const Operation* op = nullptr;
    std::vector<std::uint64_t> args;
    std::uint64_t result[3] = {};
    std::string note;
};

std::string formatTraceEntry(const TraceEntry& entry);

// When world systems run, relative to the frame the script just finished.
enum class FramePhase {
    Present, // the script's frame is complete: record what it drew, then clear per-frame state
    Advance, // the clock has moved one frame: loading, input, queues
};

// File-scope registration of a per-frame world system.
struct FrameSystem {
    FrameSystem(FramePhase phase, int order, void (*fn)(Game&));
};

class Game {
  public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static Game* current();

    // Plug-in lifecycle, as the loader and the hook drive it.
    using LibraryEntry = bool (*)(HookInstance, std::uint32_t);
    void attach(LibraryEntry entry);
    void detach();
    bool scriptRegistered() const { return scriptEntry_ != nullptr; }
    bool scriptFinished() const;

    // Driving: one game frame is one resume of the script plus as many world frames as its wait.
    void runFrame();
    void runFrames(int count);
    void runFor(std::uint32_t ms);
    // Runs frames until done() holds (checked after each) or maxMs of game time pass.
    bool runUntil(const std::function<bool()>& done, std::uint32_t maxMs);
    // Runs the registered script on the caller's own stack, without a fibre: each scriptWait
    // advances the world by its wait right there, then calls afterFrame (when given) off the
    // script, as a driver's code between two runFrame calls; once ms of game time have passed,
    // or afterFrame answers false, the script is torn down (ScriptTerminated thrown out of its
    // wait). A host call from afterFrame is a protocol violation. Once run, a script is never
    // resumed by runFrame.
    void runScriptDirect(std::uint32_t ms, const std::function<bool()>& afterFrame = {});

    std::uint32_t clockMs() const { return clockMs_; }
    std::uint32_t frameNumber() const { return frame_; }
    std::uint32_t frameMs() const { return options_.frameMs; }
    std::int64_t calendarSeconds() const;

    // Keyboard events as the hook forwards them.
    void keyDown(std::uint32_t vk);
    void keyUp(std::uint32_t vk);
    void tapKey(std::uint32_t vk);

    // Runs fn at the start of the first world frame at or after clock ms.
    void at(std::uint32_t ms, std::function<void(Game&)> fn);
    void after(std::uint32_t ms, std::function<void(Game&)> fn) { at(clockMs_ + ms, std::move(fn)); }

    // Trace of host calls.
    const std::deque<TraceEntry>& trace() const { return trace_; }
    void clearTrace() { trace_.clear(); }
    std::vector<const TraceEntry*> callsTo(std::uint64_t hash) const;
    std::string traceText(std::size_t lastCount = 60) const;

    // Protocol violations: unknown hashes, wrong argument counts, misuse. Each ends the script.
    const std::vector<std::string>& violations() const { return violations_; }
    void violation(std::string message);

    // World state of one domain, created on first use. Each domain type has a slot of its own
    // in every game: asked for hundreds of times a frame, it is found by index, not by name.
    template <typename T>
    T& state() {
        static const std::size_t slot = nextStateSlot();
        if (slot >= states_.size()) states_.resize(slot + 1);
        std::unique_ptr<HolderBase>& holder = states_[slot];
        if (!holder) holder = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(holder.get())->value;
    }

    // The eight hook functions land here.
    void hookScriptRegister(HookInstance module, HookScriptEntry entry);
    void hookScriptUnregister(HookInstance module);
    void hookKeyboardRegister(HookKeyboardHandler handler);
    void hookKeyboardUnregister(HookKeyboardHandler handler);
    void hookScriptWait(std::uint32_t ms);
    void hookNativeInit(std::uint64_t hash);
    void hookNativePush(std::uint64_t value);
    std::uint64_t* hookNativeCall();

  private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder : HolderBase {
        T value;
    };

    static std::size_t nextStateSlot();
    void advanceWorld(std::uint32_t waitMs);
    void requireScriptFibre(const char* what);

    GameOptions options_;
    std::uint32_t clockMs_;
    std::uint32_t frame_ = 0;
    HookInstance module_ = nullptr;
    HookScriptEntry scriptEntry_ = nullptr;
    HookKeyboardHandler keyboard_ = nullptr;
    std::unique_ptr<ScriptFibre> fibre_;
    bool terminating_ = false;
    bool direct_ = false;    // the script runs inside runScriptDirect
    bool offScript_ = false; // ...and the driver's afterFrame is running
    const std::function<bool()>* afterFrame_ = nullptr;
    bool directFinished_ = false;
    std::uint32_t directEndMs_ = 0;

    bool callOpen_ = false;
    std::uint64_t callHash_ = 0;
    std::vector<std::uint64_t> callArgs_;
    alignas(16) std::uint64_t result_[32] = {};

    std::deque<TraceEntry> trace_;
    std::vector<std::string> violations_;
    std::multimap<std::uint32_t, std::function<void(Game&)>> scheduled_;
    std::vector<std::unique_ptr<HolderBase>> states_;
};

} // namespace sim
