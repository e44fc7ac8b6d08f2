// The plug-in's only contact with the operating system besides the script hook: the tick
// counter and calendar time. The DLL uses Win32 and the C library; the simulated game supplies
// its own clock.
#pragma once

#include <cstdint>
#include <ctime>

namespace rs::platform {

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t tickCount();
// Whole seconds since 1970.
std::int64_t calendarSeconds();
// Local broken-down time of a calendar second count.
std::tm localTime(std::int64_t seconds);

} // namespace rs::platform
