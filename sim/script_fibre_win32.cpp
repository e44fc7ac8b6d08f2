// Windows builds: a real fibre, as the script hook gives its scripts.
#include "sim/script_fibre.h"

#include <windows.h>

namespace sim {

struct ScriptFibre::Impl {
    HookScriptEntry entry = nullptr;
    void* driver = nullptr;
    void* fibre = nullptr;
    bool done = false;
    std::uint32_t requestedWait = 0;

    static void WINAPI start(void* param) {
        Impl& s = *static_cast<Impl*>(param);
        s.entry();
        s.done = true;
        for (;;)
            SwitchToFiber(s.driver);
    }
};

ScriptFibre::ScriptFibre(HookScriptEntry entry) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
}

// A fibre cannot be unwound from outside; the game ends with the process.
ScriptFibre::~ScriptFibre() = default;

std::optional<std::uint32_t> ScriptFibre::resume() {
    Impl& s = *impl_;
    if (s.done) return std::nullopt;
    if (s.fibre == nullptr) {
        s.driver = IsThreadAFiber() ? GetCurrentFiber() : ConvertThreadToFiber(nullptr);
        s.fibre = CreateFiber(1 << 20, &Impl::start, &s);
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
    return impl_->fibre != nullptr && GetCurrentFiber() == impl_->fibre;
}

void ScriptFibre::yield(std::uint32_t ms) {
    Impl& s = *impl_;
    s.requestedWait = ms;
    SwitchToFiber(s.driver);
}

} // namespace sim
