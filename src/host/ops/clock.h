// The host game's clock and its frame timing.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// Milliseconds of game time.
inline constexpr host::Operation<std::uint32_t()> gameClockMs{0x4F67E8ECA7D3F667};
// The per-frame timing value a speech delay counts down with.
inline constexpr host::Operation<float()> frameTimingValue{0x5E72022914CE3C38};

} // namespace rs::ops
