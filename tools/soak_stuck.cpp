/*
 * Times how long each watched interaction stays in one state and reports the first to outstay that
 * state's limit.
 */
#include "tools/soak_stuck.h"

namespace tool {

void StuckWatch::watch(std::string name, std::function<std::int32_t()> state,
                       std::map<std::int32_t, Busy> busy, std::function<bool()> running) {
    watched_.push_back(Watched{std::move(name), std::move(state), std::move(busy), std::move(running)});
}

std::optional<std::string> StuckWatch::check(std::uint32_t nowMs) {
    for (Watched& w : watched_) {
        const std::int32_t state = w.state();
        // The clock starts afresh with a new state and through any time the interaction does not
        // run; a state absent from busy has no limit.
        if (state != w.last || !w.running()) {
            w.last = state;
            w.sinceMs = nowMs;
            continue;
        }
        auto busy = w.busy.find(state);
        if (busy == w.busy.end() || nowMs - w.sinceMs <= busy->second.limitMs) continue;
        return w.name + " has been in state " + std::to_string(state) + " (" + busy->second.name + ") for " +
               std::to_string((nowMs - w.sinceMs) / 1000) + " s, longer than its longest wait";
    }
    return std::nullopt;
}

} // namespace tool
