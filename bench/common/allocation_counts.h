// Counters of hook calls, script waits and heap allocations kept by a benchmark binary itself
// (allocation_counting.cpp replaces the global allocation functions).
#pragma once

#include <cstdint>

namespace bench {

// Totals since the binary started. Host calls and script waits are the plug-in's calls into
// the hook; "plug-in" allocations are those made on the script's thread outside the hook, so
// what the simulated game allocates while it answers is not among them.
struct Counts {
    std::uint64_t hostCalls = 0;
    std::uint64_t scriptWaits = 0;
    std::uint64_t allocations = 0;
    std::uint64_t pluginAllocations = 0;
    // Opening, writing, flushing, closing, syncing and renaming files (file_op_counting.cpp,
    // where a binary links it).
    std::uint64_t fileOperations = 0;
};
Counts counts();

// With RILLSTONE_BENCH_ALLOC_SITES=N in the environment, the call stacks of the first N
// plug-in allocations after arming are kept and printed (to stderr) at disarming.
void armAllocationSites();
void disarmAllocationSites();

// Kept by the hook wrappers: the calling thread is the script's and is inside the hook until
// hookLeft().
void hookEntered();
void hookLeft();
void hostCallCounted();
void scriptWaitCounted();
void fileOperationCounted();

} // namespace bench
