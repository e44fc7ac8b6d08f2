// Native builds: the script runs on a thread of its own, handing control back and forth so
// that exactly one side runs at a time. Robust under the sanitizers, unlike stack switching.
#include "sim/script_fibre.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sim {

// scriptTurn is the baton: true while the script thread may run, false while the driver may. Both
// sides wait on it with a predicate under the mutex, so a notify sent before the other side starts
// waiting is not lost.
struct ScriptFibre::Impl {
    HookScriptEntry entry;
    std::mutex mutex;
    std::condition_variable cv;
    bool scriptTurn = false;
    bool started = false;
    bool done = false;
    bool stopping = false;
    std::uint32_t requestedWait = 0;
    std::thread thread;
    std::thread::id scriptId;

    void run() {
        {
            // The new thread parks here until resume() gives it the first turn.
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return scriptTurn; });
        }
        if (!stopping) {
            try {
                entry();
            } catch (const ScriptTerminated&) {
            }
        }
        std::lock_guard lock(mutex);
        done = true;
        scriptTurn = false;
        cv.notify_all();
    }
};

ScriptFibre::ScriptFibre(HookScriptEntry entry) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
}

ScriptFibre::~ScriptFibre() {
    Impl& s = *impl_;
    // Without a first resume() there is no thread to wake or join.
    if (!s.started) return;
    {
        std::unique_lock lock(s.mutex);
        s.stopping = true;
        // A script still waiting gets one last turn, in which yield() throws and unwinds its
        // stack. The join must follow, as a joinable std::thread may not be destroyed.
        if (!s.done) {
            s.scriptTurn = true;
            s.cv.notify_all();
            s.cv.wait(lock, [&] { return s.done; });
        }
    }
    s.thread.join();
}

std::optional<std::uint32_t> ScriptFibre::resume() {
    Impl& s = *impl_;
    if (!s.started) {
        s.started = true;
        s.thread = std::thread([&s] { s.run(); });
        s.scriptId = s.thread.get_id();
    }
    std::unique_lock lock(s.mutex);
    // No thread is left to hand the turn back, so waiting below would never end.
    if (s.done) return std::nullopt;
    s.scriptTurn = true;
    s.cv.notify_all();
    s.cv.wait(lock, [&] { return !s.scriptTurn; });
    if (s.done) return std::nullopt;
    return s.requestedWait;
}

bool ScriptFibre::finished() const {
    return impl_->done;
}

bool ScriptFibre::onScript() const {
    return impl_->started && std::this_thread::get_id() == impl_->scriptId;
}

void ScriptFibre::yield(std::uint32_t ms) {
    Impl& s = *impl_;
    std::unique_lock lock(s.mutex);
    // A script that swallows the exception and waits again is thrown out again; the destructor
    // waits for done, not for a returned turn.
    if (s.stopping) throw ScriptTerminated{};
    s.requestedWait = ms;
    s.scriptTurn = false;
    s.cv.notify_all();
    s.cv.wait(lock, [&] { return s.scriptTurn; });
    if (s.stopping) throw ScriptTerminated{};
}

} // namespace sim
