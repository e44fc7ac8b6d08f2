// The plug-in's platform layer in native builds: the simulated game's clock, and the machine's
// steady clock for timing the plug-in's own work.
#include "core/platform.h"
#include "sim/game.h"

#include <chrono>

namespace rs::platform {

std::uint32_t tickCount() {
    const sim::Game* g = sim::Game::current();
    return g ? g->clockMs() : 0;
}

std::uint64_t highResolutionCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::uint64_t highResolutionFrequency() {
    return 1000000000u;
}

std::int64_t calendarSeconds() {
    const sim::Game* g = sim::Game::current();
    return g ? g->calendarSeconds() : 0;
}

std::tm localTime(std::int64_t seconds) {
    // The simulated machine's local time is UTC.
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(seconds);
    gmtime_r(&t, &out);
    return out;
}

} // namespace rs::platform
