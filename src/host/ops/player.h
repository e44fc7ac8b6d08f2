// The player: character, index, and what the activity and the robbery ask about them.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<std::int32_t()> playerCharacter{0x096275889B8E0EE0};
inline constexpr host::Operation<std::int32_t()> localPlayerIndex{0x217E9DC48139933D};

// The two queries that keep a station from being set up: a value above 0 for the character
// (with 0), true for the player index.
inline constexpr host::Operation<std::int32_t(std::int32_t ped, std::int32_t a)> startBlockingValue{
    0x5407B7288D0478B7};
inline constexpr host::Operation<bool(std::int32_t playerIndex)> isStartBlocked{0xAD401C63158ACBAA};

// The heading, in degrees, the robbery's facing test reads.
inline constexpr host::Operation<float()> facingTestHeading{0xC4ABF536048998AA};
// The two tests of the player resisting during the hold-up countdown.
inline constexpr host::Operation<bool(std::int32_t ped)> resistanceTestA{0xC5286FFC176F28A2};
inline constexpr host::Operation<bool(std::int32_t ped)> resistanceTestB{0x57E457CD2C0FC168};
// True while the ped is limp (knocked down, falling): not a hold-up, which never makes it true.
inline constexpr host::Operation<bool(std::int32_t ped)> isRagdoll{0x47E4E977581C5B55};

} // namespace rs::ops
