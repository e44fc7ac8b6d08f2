#include "core/platform.h"

#include <windows.h>

namespace rs::platform {

std::uint32_t tickCount() {
    return GetTickCount();
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::tm localTime(std::int64_t seconds) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(seconds);
    localtime_s(&out, &t);
    return out;
}

} // namespace rs::platform
