#pragma once

#include <cstdint>

namespace rs {

// Slot blocks of the feed notifications, rewritten for every notification. Each slot is 8
// bytes: a 32-bit value in its low half, or a whole text handle or string pointer.
struct FeedBlocks {
    alignas(8) std::uint64_t cashDuration[4] = {};
    alignas(8) std::uint64_t cashData[9] = {};
    alignas(8) std::uint64_t itemDuration[4] = {};
    alignas(8) std::uint64_t itemData[7] = {};
};

} // namespace rs
