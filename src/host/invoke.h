// The one way the plug-in calls a host operation: push every argument into a 64-bit slot,
// call, read the result slots.
#pragma once

#include "host/host_value.h"
#include "host/position.h"
#include "host/script_hook.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rs::host {

namespace detail {

// Host calls so far, for the developer mode's frame-cost readout; it only ever grows (and wraps).
inline std::uint32_t calls = 0;

inline void pushSlot(std::uint64_t slot) {
    nativePush64(slot);
}
inline void pushArg(std::int32_t v) {
    pushSlot(static_cast<std::uint32_t>(v));
}
inline void pushArg(std::uint32_t v) {
    pushSlot(v);
}
inline void pushArg(bool v) {
    pushSlot(v ? 1u : 0u);
}
inline void pushArg(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    pushSlot(bits);
}
inline void pushArg(HostValue v) {
    pushSlot(v.raw);
}
inline void pushArg(const char* text) {
    pushSlot(reinterpret_cast<std::uintptr_t>(text));
}
template <typename T>
void pushArg(T* pointer) {
    pushSlot(reinterpret_cast<std::uintptr_t>(pointer));
}
inline void pushArg(const Position& p) {
    pushArg(p.x);
    pushArg(p.y);
    pushArg(p.z);
}
// A double would silently narrow or widen: say float at the call site.
void pushArg(double) = delete;
void pushArg(std::int64_t) = delete;

template <typename R>
R readResult(const std::uint64_t* slots) {
    if constexpr (std::is_same_v<R, bool>) {
        return static_cast<std::uint32_t>(slots[0]) != 0;
    } else if constexpr (std::is_same_v<R, std::uint8_t>) {
        return static_cast<std::uint8_t>(slots[0]);
    } else if constexpr (std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::uint32_t>) {
        return static_cast<R>(static_cast<std::uint32_t>(slots[0]));
    } else if constexpr (std::is_same_v<R, float>) {
        float f = 0.0f;
        std::memcpy(&f, slots, sizeof f);
        return f;
    } else if constexpr (std::is_same_v<R, const char*>) {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[0]));
    } else if constexpr (std::is_same_v<R, HostValue>) {
        return HostValue{slots[0]};
    } else if constexpr (std::is_same_v<R, std::uint64_t>) {
        return slots[0];
    } else if constexpr (std::is_same_v<R, Position>) {
        Position p;
        std::memcpy(&p.x, &slots[0], sizeof(float));
        std::memcpy(&p.y, &slots[1], sizeof(float));
        std::memcpy(&p.z, &slots[2], sizeof(float));
        return p;
    } else {
        static_assert(sizeof(R) == 0, "unsupported host result type");
    }
}

} // namespace detail

inline std::uint32_t callCount() {
    return detail::calls;
}

// invoke<R>(hash, args...): R is void, bool, uint8_t, int32_t, uint32_t, float, const char* (a text
// the host owns), HostValue, uint64_t or Position.
template <typename R = void, typename... Args>
R invoke(std::uint64_t hash, const Args&... args) {
    ++detail::calls;
    nativeInit(hash);
    (detail::pushArg(args), ...);
    const std::uint64_t* slots = nativeCall();
    if constexpr (!std::is_void_v<R>) {
        if (slots == nullptr) return R{};
        return detail::readResult<R>(slots);
    }
}

} // namespace rs::host
