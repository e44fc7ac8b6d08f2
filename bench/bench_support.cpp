/*
 * Turns the growth of the running totals since an earlier snapshot into named counters for the
 * benchmark report.
 */
#include "bench_support.h"

namespace bench {

void reportCounts(benchmark::State& state, const Counts& before, bool withHostCalls) {
    const Counts now = counts();
    // kAvgIterations divides by the iteration count: 900 allocations over 300 iterations are
    // reported as 3.
    const auto perIteration = [](std::uint64_t n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    if (withHostCalls) {
        state.counters["host_calls"] = perIteration(now.hostCalls - before.hostCalls);
        state.counters["waits"] = perIteration(now.scriptWaits - before.scriptWaits);
        state.counters["plugin_allocs"] = perIteration(now.pluginAllocations - before.pluginAllocations);
    }
    state.counters["allocs"] = perIteration(now.allocations - before.allocations);
}

} // namespace bench
