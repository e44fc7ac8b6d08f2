/*
 * Ends a wait by elapsed host time or by a count of yields, one of which is spent by each
 * reached() that passes the time test.
 */
#include "facade/wait_limit.h"

#include "core/host_clock.h"

namespace rs {

WaitLimit::WaitLimit(std::int32_t limitMs, std::int32_t mostYields)
    : startMs_(hostClockMs()), limitMs_(limitMs), yieldsLeft_(mostYields) {}

bool WaitLimit::reached() {
    const std::int32_t elapsed = static_cast<std::int32_t>(hostClockMs() - startMs_);
    if (elapsed > limitMs_ || elapsed < 0) return true;
    return yieldsLeft_-- <= 0;
}

} // namespace rs
