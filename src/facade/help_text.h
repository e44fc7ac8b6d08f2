#pragma once

#include "host/host_value.h"

#include <cstddef>

#include <cstdint>

namespace rs {

// The one pending help message and the two blocks the host reads it from.
struct HelpMessageSlot {
    static constexpr std::size_t capacity = 500;
    char text[capacity] = {};
    std::int32_t durationMs = 0;
    host::HostValue hostString{};
    alignas(8) std::uint8_t durationBlock[16] = {};
    alignas(8) std::uint8_t textBlock[16] = {};
};

} // namespace rs
