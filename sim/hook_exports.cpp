// The eight script-hook functions, answered by the current simulated game. In the Windows
// build they are exported under the hook's MSVC-decorated names (sim/ScriptHookRDR2.def).
#include "host/script_hook.h"
#include "sim/game.h"

#include <cstdio>
#include <cstdlib>

namespace {
sim::Game& game() {
    sim::Game* g = sim::Game::current();
    if (g == nullptr) {
        std::fprintf(stderr, "sim: script hook called with no game running\n");
        std::abort();
    }
    return *g;
}
} // namespace

extern "C" {

void scriptRegister(HookInstance module, HookScriptEntry entry) {
    game().hookScriptRegister(module, entry);
}
void scriptUnregister(HookInstance module) {
    game().hookScriptUnregister(module);
}
void keyboardHandlerRegister(HookKeyboardHandler handler) {
    game().hookKeyboardRegister(handler);
}
void keyboardHandlerUnregister(HookKeyboardHandler handler) {
    game().hookKeyboardUnregister(handler);
}
void scriptWait(HookDword ms) {
    game().hookScriptWait(static_cast<std::uint32_t>(ms));
}
void nativeInit(std::uint64_t hash) {
    game().hookNativeInit(hash);
}
void nativePush64(std::uint64_t value) {
    game().hookNativePush(value);
}
std::uint64_t* nativeCall() {
    return game().hookNativeCall();
}
}
