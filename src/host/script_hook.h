// The eight functions the script hook exports. Declared here from their documented
// signatures; the plug-in reaches the game only through them.
#pragma once

#include <cstdint>

#if defined(_WIN32)
struct HINSTANCE__;
using HookInstance = HINSTANCE__*;
using HookDword = unsigned long;
#else
using HookInstance = void*;
using HookDword = std::uint32_t;
#endif

using HookScriptEntry = void (*)();
// virtual-key code, repeat count, scan code, extended, alt held, was down before, is up now
using HookKeyboardHandler = void (*)(HookDword, unsigned short, unsigned char, int, int, int, int);

#if defined(RS_HOOK_IMPLEMENTATION)
// The simulated game defines them (and, on Windows, exports them under the decorated names).
#define RS_HOOK_IMPORT extern "C"
#elif defined(_MSC_VER)
// MSVC decorates these C++ declarations with exactly the names the hook exports.
#define RS_HOOK_IMPORT __declspec(dllimport)
#elif defined(_WIN32)
// MinGW decorates differently: the import library made from host/ScriptHookRDR2.def binds
// these C names to the hook's MSVC-decorated exports.
#define RS_HOOK_IMPORT extern "C" __declspec(dllimport)
#else
// Native builds link the simulated game, which defines them.
#define RS_HOOK_IMPORT extern "C"
#endif

RS_HOOK_IMPORT void scriptRegister(HookInstance module, HookScriptEntry entry);
RS_HOOK_IMPORT void scriptUnregister(HookInstance module);
RS_HOOK_IMPORT void keyboardHandlerRegister(HookKeyboardHandler handler);
RS_HOOK_IMPORT void keyboardHandlerUnregister(HookKeyboardHandler handler);
RS_HOOK_IMPORT void scriptWait(HookDword milliseconds);
RS_HOOK_IMPORT void nativeInit(std::uint64_t hash);
RS_HOOK_IMPORT void nativePush64(std::uint64_t value);
RS_HOOK_IMPORT std::uint64_t* nativeCall();

namespace rs {

// The plug-in's wait. Inside the plug-in's namespace this name hides the hook's own, so every
// wait is counted: the world moves while the script waits, and what was read of it before a
// wait is read again after it (host/frame_value.h).
void scriptWait(HookDword milliseconds);

namespace host {
namespace detail {
// Counted by scriptWait only; it only ever grows (and wraps).
inline std::uint32_t waits = 0;
} // namespace detail
// Waits so far. Between two changes of it no time passes for the game. Inline: every shared
// read of a frame asks it.
inline std::uint32_t waitCount() {
    return detail::waits;
}
} // namespace host

} // namespace rs
