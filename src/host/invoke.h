// The one way the plug-in calls a host operation: every argument in a 64-bit slot, handed with
// a description of the slots (known at compile time) to the seam, which calls the host and
// records the call; then the result slots read.
#pragma once

#include "host/host_value.h"
#include "host/position.h"
#include "host/seam.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rs::host {

namespace detail {

// Host calls so far, for the developer mode's frame-cost readout; it only ever grows (and wraps).
inline std::uint32_t calls = 0;

template <typename T>
constexpr std::size_t slotsOf() {
    return std::is_same_v<T, Position> ? 3 : 1;
}

template <typename T>
constexpr SlotKind kindOf() {
    if constexpr (std::is_same_v<T, const char*>)
        return SlotKind::Text;
    else if constexpr (std::is_pointer_v<T>)
        return std::is_const_v<std::remove_pointer_t<T>> ? SlotKind::ReadPointer : SlotKind::WritePointer;
    else
        return SlotKind::Value;
}

template <typename T>
constexpr std::uint32_t pointeeBytesOf() {
    if constexpr (std::is_pointer_v<T> && !std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>)
        return sizeof(std::remove_pointer_t<T>);
    else
        return 0;
}

// The slots' kinds and pointee sizes of an argument list, laid out as the slots are.
template <typename... Args>
struct ArgLayout {
    static constexpr std::size_t count = (slotsOf<Args>() + ... + 0);
    static constexpr std::size_t storage = count > 0 ? count : 1;
    static constexpr std::array<SlotKind, storage> kinds = [] {
        std::array<SlotKind, storage> out{};
        std::size_t at = 0;
        ((void)(at +=
                [&] {
                    for (std::size_t k = 0; k < slotsOf<Args>(); ++k)
                        out[at + k] = kindOf<Args>();
                    return slotsOf<Args>();
                }()),
         ...);
        (void)at;
        return out;
    }();
    static constexpr std::array<std::uint32_t, storage> pointeeBytes = [] {
        std::array<std::uint32_t, storage> out{};
        std::size_t at = 0;
        ((void)(at +=
                [&] {
                    out[at] = pointeeBytesOf<Args>();
                    return slotsOf<Args>();
                }()),
         ...);
        (void)at;
        return out;
    }();
};

template <typename R>
constexpr ResultShape resultShapeOf() {
    if constexpr (std::is_void_v<R>)
        return ResultShape::None;
    else if constexpr (std::is_same_v<R, const char*>)
        return ResultShape::Text;
    else if constexpr (std::is_same_v<R, Position>)
        return ResultShape::ThreeSlots;
    else
        return ResultShape::OneSlot;
}

inline void putArg(std::uint64_t*& at, std::int32_t v) {
    *at++ = static_cast<std::uint32_t>(v);
}
inline void putArg(std::uint64_t*& at, std::uint32_t v) {
    *at++ = v;
}
inline void putArg(std::uint64_t*& at, bool v) {
    *at++ = v ? 1u : 0u;
}
inline void putArg(std::uint64_t*& at, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    *at++ = bits;
}
inline void putArg(std::uint64_t*& at, HostValue v) {
    *at++ = v.raw;
}
inline void putArg(std::uint64_t*& at, const char* text) {
    *at++ = reinterpret_cast<std::uintptr_t>(text);
}
template <typename T>
void putArg(std::uint64_t*& at, T* pointer) {
    *at++ = reinterpret_cast<std::uintptr_t>(pointer);
}
inline void putArg(std::uint64_t*& at, const Position& p) {
    putArg(at, p.x);
    putArg(at, p.y);
    putArg(at, p.z);
}
// A double would silently narrow or widen: say float at the call site.
void putArg(std::uint64_t*&, double) = delete;
void putArg(std::uint64_t*&, std::int64_t) = delete;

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
    using Layout = detail::ArgLayout<Args...>;
    static constexpr CallShape shape{static_cast<std::uint8_t>(Layout::count), Layout::kinds.data(),
                                     Layout::pointeeBytes.data(), detail::resultShapeOf<R>(),
                                     ((detail::kindOf<Args>() == SlotKind::Value) && ...)};
    std::uint64_t slots[Layout::storage] = {};
    std::uint64_t* at = slots;
    (detail::putArg(at, args), ...);
    (void)at;
    const std::uint64_t* result = callHost(hash, slots, shape);
    if constexpr (!std::is_void_v<R>) {
        if (result == nullptr) return R{};
        return detail::readResult<R>(result);
    }
}

} // namespace rs::host
