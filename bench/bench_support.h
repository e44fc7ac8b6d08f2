// What the benchmarks share: counters of host calls,
// script waits and heap allocations kept by the benchmark binary itself.
#pragma once

#include "tools/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace bench {

// Totals since the binary started. Host calls and script waits are the plug-in's calls into
// the hook; "plug-in" allocations are those made on the script's thread outside the hook, so
// what the simulated game allocates while it answers is not among them.
struct Counts {
    std::uint64_t hostCalls = 0;
    std::uint64_t scriptWaits = 0;
    std::uint64_t allocations = 0;
    std::uint64_t pluginAllocations = 0;
};
Counts counts();

// Adds per-iteration averages of what was counted between before and now.
void reportCounts(benchmark::State& state, const Counts& before, bool withHostCalls);

// With RILLSTONE_BENCH_ALLOC_SITES=N in the environment, the call stacks of the first N
// plug-in allocations after arming are kept and printed (to stderr) at disarming.
void armAllocationSites();
void disarmAllocationSites();

} // namespace bench
