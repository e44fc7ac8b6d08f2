// Name hashes, random numbers, distances and angles, worked out by the host.
#pragma once

#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// The 32-bit hash of a model, scenario, control, event, item, weapon or timer name.
inline constexpr host::Operation<std::uint32_t(const char* name)> nameHash{0xFD340785ADF8CFB7};
// The host decides whether high is reachable.
inline constexpr host::Operation<std::int32_t(std::int32_t low, std::int32_t high)> randomIntBetween{
    0xD53343AA4FB7DD28};
// The last argument is 1 at every call site.
inline constexpr host::Operation<float(Position a, Position b, std::int32_t mode)> distanceBetweenPoints{
    0x0BE7F4E3CDBAFB28};
inline constexpr host::Operation<float(float degrees)> sineOfDegrees{0x0BADBFA3B172435F};
inline constexpr host::Operation<float(float degrees)> cosineOfDegrees{0xD0FFB162F40A139C};

} // namespace rs::ops
