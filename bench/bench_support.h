// What the benchmarks in the simulated game share: the counters, reported per iteration.
#pragma once

#include "allocation_counts.h"
#include "tools/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace bench {

// Adds per-iteration averages of what was counted between before and now.
void reportCounts(benchmark::State& state, const Counts& before, bool withHostCalls);

} // namespace bench
