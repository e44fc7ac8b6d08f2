// Screen transitions around a station being rebuilt.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<void(std::int32_t durationMs)> startScreenTransition{0x40C719A5E410B9E4};
inline constexpr host::Operation<void(std::int32_t durationMs)> endScreenTransition{0x6A053CF596F67DF7};

} // namespace rs::ops
