/*
 * Measures time as the difference between a stored start and the present reading, in game
 * milliseconds for NamedTimer and calendar seconds for Stopwatch.
 */
#include "core/named_timer.h"

#include "core/host_clock.h"
#include "core/platform.h"
#include "core/process.h"
#include "host/ops/clock.h"

namespace rs {

std::uint32_t hostClockMs() {
    auto& clock = process().clockMs;
    return clock.current() ? clock.value() : clock.remember(ops::gameClockMs());
}

NamedTimer::NamedTimer() : start_(hostClockMs()) {}
NamedTimer::NamedTimer(std::int32_t id) : id_(id), start_(hostClockMs()) {}

std::int32_t NamedTimer::elapsedMs() const {
    // Unsigned subtraction survives a wrap of the clock: from 4294967290 to 4 gives 10.
    return static_cast<std::int32_t>(hostClockMs() - start_);
}

void NamedTimer::restart() {
    start_ = hostClockMs();
}

NamedTimer& NamedTimer::get(std::int32_t id) {
    auto& timers = process().timers;
    auto it = timers.find(id);
    // Only an unknown id is inserted, so a running timer keeps its start. Map references stay
    // valid while other timers are added.
    if (it == timers.end()) it = timers.emplace(id, NamedTimer(id)).first;
    return it->second;
}

std::int64_t Stopwatch::now() const {
    return platform::calendarSeconds();
}

void Stopwatch::start() {
    start_ = now();
    started_ = true;
}

double Stopwatch::elapsed() const {
    if (!started_) return -1.0;
    return static_cast<double>(now() - start_);
}

} // namespace rs
