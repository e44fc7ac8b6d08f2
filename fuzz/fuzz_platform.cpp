// The plug-in's platform layer for the fuzz targets: a clock that stands still at 1 January
// 1970, so the targets need neither Windows nor the simulated game.
#include "core/platform.h"

namespace rs::platform {

std::uint32_t tickCount() {
    return 0;
}

std::int64_t calendarSeconds() {
    return 0;
}

std::tm localTime(std::int64_t) {
    std::tm out{};
    out.tm_mday = 1;
    out.tm_year = 70;
    return out;
}

} // namespace rs::platform
