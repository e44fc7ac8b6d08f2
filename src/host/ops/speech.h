// Peds speaking lines.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<bool(std::int32_t ped)> isPedSpeaking{0x729072355FA39EC9};
// The line, voice and flags in a block of seven 8-byte slots, read during the call.
inline constexpr host::Operation<void(std::int32_t ped, const std::uint64_t* parameters)> speakLineWith{
    0x8E04FEDD28D42462};

} // namespace rs::ops
