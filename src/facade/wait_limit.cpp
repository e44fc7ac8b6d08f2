#include "facade/wait_limit.h"

#include "core/host_clock.h"
#include "core/process.h"

#include <string>

namespace rs {

WaitLimit::WaitLimit(std::int32_t limitMs, std::int32_t mostYields)
    : startMs_(hostClockMs()), limitMs_(limitMs), yieldsLeft_(mostYields) {}

bool WaitLimit::reached() {
    const std::int32_t elapsed = static_cast<std::int32_t>(hostClockMs() - startMs_);
    const bool over = elapsed > limitMs_ || elapsed < 0 || yieldsLeft_-- <= 0;
    if (over && !reported_) {
        reported_ = true;
        noteProblem("a wait for the game gave up at its limit of " + std::to_string(limitMs_) + " ms");
    }
    return over;
}

} // namespace rs
