// Ped tasks: task sequences and their steps, and the orders given to the robbers and the
// player. A step made inside an open sequence takes 0 for its ped.
#pragma once

#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// Task sequences: opened (the handle written through the pointer), steps added, closed,
// given to a ped, and released again once given.
inline constexpr host::Operation<void(std::int32_t* sequence)> openTaskSequence{0xE8854A4326B9E12B};
inline constexpr host::Operation<void(std::int32_t sequence)> closeTaskSequence{0x39E72BC99E6360CB};
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t sequence)> performTaskSequence{
    0x5ABA3986D90D8A3B};
// The host keeps a small pool of sequences: release each one once the ped has it.
inline constexpr host::Operation<void(std::int32_t* sequence)> releaseTaskSequence{0x3841422E9C488D8C};
// -1 when no sequence runs.
inline constexpr host::Operation<std::int32_t(std::int32_t ped)> taskSequenceProgress{0x00A9010CFE1E3533};

// Steps.
// (0, scenario, position, heading, 2000, 1, 0, 0, -1.0, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t scenario, Position at, float heading,
                                      std::int32_t duration, std::int32_t a, std::int32_t b, std::int32_t c,
                                      float d, std::int32_t e)>
    scenarioAtPosition{0x4D1F61FC34AF3CD1};
// (0, point, 1.0, 10000, 0.1, 0, heading).
inline constexpr host::Operation<void(std::int32_t ped, Position to, float speed, std::int32_t timeoutMs,
                                      float radius, std::int32_t a, float heading)>
    walkToPointFacing{0x15D3A79D4E44B913};
// A sequence step (ped 0, towards the pan) or an order (the player towards the leader):
// (ped, target, 1500, 0.0, 0.0, 0.0).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t target, std::int32_t durationMs, float a,
                                      float b, float c)>
    turnTowardsEntity{0x5AD23D40115353AC};

// Ends whatever the ped is doing: (ped, 1, 1), or (leader, 0, 0) when the robbing task stops.
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t a, std::int32_t b)> endCurrentActivity{
    0xE1EF3C1216AFF2CD};
// The second test before the pan goes into the player's hand: (player, 0x3C99FE2D).
inline constexpr host::Operation<bool(std::int32_t ped, std::int32_t value)> isReadyToAttach{
    0x5851CC48405F4A07};
// The ped holds the found object up: (player, item hash, object, hash of "PrimaryItem",
// hold-state hash, 1, 0, -1.0).
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t item, std::int32_t object,
                                      std::uint32_t hand, std::uint32_t holdState, std::int32_t a,
                                      std::int32_t b, float c)>
    holdItemUp{0x72F52AA2D2B172CC};
// Still busy holding the find up.
inline constexpr host::Operation<bool(std::int32_t ped)> isHoldingItemUp{0xEC7E480FF8BD0BED};

// Orders to the robbers.
// (robber, player, player, 0, -1, 2.0, 1.0, 0); the leader's own move-up has 4.0 for 2.0.
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t target, std::int32_t faceTarget,
                                      std::int32_t a, std::int32_t b, float c, float d, std::int32_t e)>
    moveUpToPed{0x2D532EAA142CF83F};
// (robber, player, -1, 1, 1).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t target, std::int32_t a, std::int32_t b,
                                      std::int32_t c)>
    holdPedUp{0xCF7569BD0FB480A0};
// (leader, player, 0, 0, -1).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t target, std::int32_t a, std::int32_t b,
                                      std::int32_t c)>
    startRobbingPed{0x7BB967F85D8CCBDB};
// (ped, target, 0, 16).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t target, std::int32_t a, std::int32_t b)>
    attackPed{0xF166E48407BAC484};
// (robber, leader, offset (0, 0, 0), 1.25, -1, 5.0, 1, 0, 0, 0, 0, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t leader, Position offset, float a,
                                      std::int32_t b, float c, std::int32_t d, std::int32_t e, std::int32_t f,
                                      std::int32_t g, std::int32_t h, std::int32_t i)>
    followPed{0x304AE42E357B8C7E};
// The leader's getaway towards a point: (leader, point, 200.0, 10.0, 10.0, 1).
inline constexpr host::Operation<void(std::int32_t ped, Position to, float a, float b, float c,
                                      std::int32_t d)>
    getawayTo{0xE054346CA3A0F315};

} // namespace rs::ops
