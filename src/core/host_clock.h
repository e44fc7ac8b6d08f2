#pragma once

#include <cstdint>

namespace rs {

// The host game clock in milliseconds.
std::uint32_t hostClockMs();

} // namespace rs
