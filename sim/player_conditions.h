// What the host says about the player beyond its ped: two conditions that keep the player from
// starting the activity (a test sets them), and a player setting the activity applies while the
// bucket is carried (recorded only).
#pragma once

#include <cstdint>
#include <optional>

namespace sim {

struct PlayerConditions {
    std::int32_t busyLevel = 0;   // 0x5407B7288D0478B7 for the player's ped; above 0 blocks the start
    bool indexBlocked = false;    // 0xAD401C63158ACBAA for the player's index
    std::optional<float> setting; // 0x433083750C5E064A: the last value
    std::uint32_t settingCalls = 0;
};

} // namespace sim
