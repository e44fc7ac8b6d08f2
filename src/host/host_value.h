#pragma once

#include <cstdint>

namespace rs::host {

// A 64-bit value the host handed back (a host string, a list item) and takes again unchanged.
struct HostValue {
    std::uint64_t raw = 0;
    friend bool operator==(HostValue, HostValue) = default;
};

} // namespace rs::host
