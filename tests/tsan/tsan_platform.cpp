// The tick counter of the race test: the machine's steady clock, as the Windows tick counter
// runs on its own while the keyboard thread and the script both read it.
#include "core/platform.h"

#include <chrono>

namespace rs::platform {

std::uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace rs::platform

// The key table alone, without the flight recording (which only the script's thread feeds).
namespace rs::host::flight {

std::uint32_t tick(std::uint32_t live) {
    return live;
}

} // namespace rs::host::flight
