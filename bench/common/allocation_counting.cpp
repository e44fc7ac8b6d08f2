// The counters behind allocation_counts.h: the replaced global allocation functions and the
// tallies the hook wrappers (hook_wraps.cpp) keep. They live in a file of their own, where nothing else
// allocates, so that the compiler never inlines this operator delete (std::free) into code whose operator new
// it takes for the library's own and then reports as mismatched.
#include "allocation_counts.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t> hostCalls{0};
std::atomic<std::uint64_t> scriptWaits{0};
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> pluginAllocations{0};
std::atomic<std::uint64_t> fileOperations{0};

// Set on the thread that calls the hook (the script's); depth of hook calls in progress there.
thread_local bool scriptThread = false;
thread_local int hookDepth = 0;

// Call stacks of plug-in allocations, kept without allocating.
constexpr int maxSites = 32;
constexpr int maxDepth = 24;
struct Site {
    void* frames[maxDepth];
    int depth;
};
Site sites[maxSites];
std::atomic<int> siteLimit{0};
std::atomic<int> sitesKept{0};
thread_local bool keepingSite = false;

void keepSite() {
    if (keepingSite) return;
    const int n = sitesKept.load(std::memory_order_relaxed);
    if (n >= siteLimit.load(std::memory_order_relaxed)) return;
    keepingSite = true;
    sites[n].depth = backtrace(sites[n].frames, maxDepth);
    sitesKept.store(n + 1, std::memory_order_relaxed);
    keepingSite = false;
}

void countAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (scriptThread && hookDepth == 0) {
        pluginAllocations.fetch_add(1, std::memory_order_relaxed);
        if (siteLimit.load(std::memory_order_relaxed) > 0) keepSite();
    }
}

void* allocate(std::size_t size) {
    countAllocation();
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    countAllocation();
    const std::size_t a = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace bench {

void hookEntered() {
    scriptThread = true;
    ++hookDepth;
}
void hookLeft() {
    --hookDepth;
}
void hostCallCounted() {
    hostCalls.fetch_add(1, std::memory_order_relaxed);
}
void scriptWaitCounted() {
    scriptWaits.fetch_add(1, std::memory_order_relaxed);
}

Counts counts() {
    return {hostCalls.load(), scriptWaits.load(), allocations.load(), pluginAllocations.load(),
            fileOperations.load()};
}

void armAllocationSites() {
    const char* wanted = std::getenv("RILLSTONE_BENCH_ALLOC_SITES");
    if (wanted == nullptr) return;
    void* warmUp[1];
    backtrace(warmUp, 1); // loads the unwinder before it is needed inside operator new
    sitesKept = 0;
    siteLimit = std::min(std::atoi(wanted), maxSites);
}

void disarmAllocationSites() {
    if (siteLimit == 0) return;
    siteLimit = 0;
    const int n = sitesKept;
    std::fprintf(stderr, "%d plug-in allocation(s) kept:\n", n);
    for (int k = 0; k < n; ++k) {
        std::fprintf(stderr, "-- allocation %d\n", k + 1);
        std::fflush(stderr);
        backtrace_symbols_fd(sites[k].frames, sites[k].depth, STDERR_FILENO);
    }
}

void fileOperationCounted() {
    fileOperations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace bench
