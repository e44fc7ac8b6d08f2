// Windows builds: a real fibre, as the script hook gives its scripts.
#include "sim/script_fibre.h"

#include <windows.h>

namespace sim {

namespace {
// Reserved stack of the script fibre; pages are committed as it grows.
constexpr SIZE_T scriptStackReserve = 1 << 20;
} // namespace

struct ScriptFibre::Impl {
    HookScriptEntry entry = nullptr;
    void* driver = nullptr;
    void* fibre = nullptr;
    bool convertedThread = false;
    bool done = false;
    std::uint32_t requestedWait = 0;

    static void WINAPI start(void* param) {
        Impl& s = *static_cast<Impl*>(param);
        s.entry();
        s.done = true;
        // A fibre must never return: that ends the thread.
        for (;;)
            SwitchToFiber(s.driver);
    }
};

ScriptFibre::ScriptFibre(HookScriptEntry entry) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
}

// A fibre cannot be unwound from outside: whatever the script holds on its stack is dropped
// with it. Deleting the fibre we are on would end the thread, so that one is left alone.
ScriptFibre::~ScriptFibre() {
    Impl& s = *impl_;
    if (s.fibre != nullptr) {
        if (onScript()) return;
        DeleteFiber(s.fibre);
    }
    if (s.convertedThread && IsThreadAFiber() && GetCurrentFiber() == s.driver) ConvertFiberToThread();
}

std::optional<std::uint32_t> ScriptFibre::resume() {
    Impl& s = *impl_;
    if (s.done) return std::nullopt;
    if (s.fibre == nullptr) {
        if (IsThreadAFiber()) {
            s.driver = GetCurrentFiber();
        } else {
            s.driver = ConvertThreadToFiber(nullptr);
            s.convertedThread = s.driver != nullptr;
        }
        s.fibre = s.driver ? CreateFiberEx(0, scriptStackReserve, 0, &Impl::start, &s) : nullptr;
        if (s.fibre == nullptr) {
            s.done = true;
            return std::nullopt;
        }
    }
    SwitchToFiber(s.fibre);
    if (s.done) return std::nullopt;
    return s.requestedWait;
}

bool ScriptFibre::finished() const {
    return impl_->done;
}

bool ScriptFibre::onScript() const {
    return impl_->fibre != nullptr && IsThreadAFiber() && GetCurrentFiber() == impl_->fibre;
}

void ScriptFibre::yield(std::uint32_t ms) {
    Impl& s = *impl_;
    s.requestedWait = ms;
    SwitchToFiber(s.driver);
}

} // namespace sim
