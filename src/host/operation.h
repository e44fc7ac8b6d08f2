// A host operation declared once with its hash, argument types and result type, so that a call
// reads as what it does and a call with the wrong arguments does not compile.
//
//   inline constexpr host::Operation<std::int32_t(Position, std::int32_t)> mapZoneAt{0x43AD8FC02B429D33};
//   const std::int32_t zone = ops::mapZoneAt(playerPosition(), 10);
//
// Result types are those the game returns: a 32-bit boolean is `bool` (the low half of the slot
// only), a handle or count `std::int32_t`, a hash `std::uint32_t`, a host string or list item
// `HostValue`, plain text the host owns `const char*`. A `Position` argument takes three float
// slots. The declarations live in the domain headers of host/ops/.
#pragma once

#include "host/invoke.h"

#include <cstdint>

namespace rs::host {

template <typename Signature>
struct Operation;

template <typename R, typename... Args>
struct Operation<R(Args...)> {
    std::uint64_t hash;

    R operator()(Args... args) const { return invoke<R>(hash, args...); }
};

} // namespace rs::host
