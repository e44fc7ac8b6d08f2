// The plug-in's platform layer in native builds: the simulated game's clock.
#include "core/platform.h"
#include "sim/game.h"

namespace rs::platform {

std::uint32_t tickCount() {
    const sim::Game* g = sim::Game::current();
    return g ? g->clockMs() : 0;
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
