/*
 * Keeps the cost of recent frames in a ring and works out median, 99th percentile and maximum when
 * asked. The readout's text is made once, as it is switched on, and the same text is drawn each
 * frame until it is switched off; newer samples show only after switching it on again.
 */
#include "plugin/frame_cost.h"

#include "core/log_file.h"
#include "core/platform.h"
#include "facade/text.h"
#include "plugin/process_objects.h"

#include <algorithm>
#include <cstdio>

namespace rs {

// A frequency of 0 becomes 1, since summary divides by it.
FrameCosts::FrameCosts(std::uint64_t countsPerSecond)
    : countsPerSecond_(countsPerSecond == 0 ? 1 : countsPerSecond), ring_(new Sample[capacity]),
      scratchCounts_(new std::uint64_t[capacity]), scratchCalls_(new std::uint32_t[capacity]) {}

void FrameCosts::add(std::uint64_t counts, std::uint32_t hostCalls) {
    ring_[next_] = Sample{counts, hostCalls};
    // Once the ring is full, next_ points at the oldest sample, which the next add overwrites.
    next_ = (next_ + 1) % capacity;
    if (size_ < capacity) ++size_;
}

namespace {

// The value at rank `rank` (0-based) of the first n, which it reorders.
template <typename T>
T atRank(T* values, std::size_t n, std::size_t rank) {
    std::nth_element(values, values + rank, values + n);
    return values[rank];
}

} // namespace

FrameCosts::Summary FrameCosts::summary() {
    Summary s;
    s.frames = size_;
    if (size_ == 0) return s;
    // The ranking reorders its input, so it works on copies and the ring keeps its order. The
    // first size_ slots are the filled ones, whether or not the ring has wrapped.
    for (std::size_t k = 0; k < size_; ++k) {
        scratchCounts_[k] = ring_[k].counts;
        scratchCalls_[k] = ring_[k].hostCalls;
    }
    // At 10,000,000 counts a second, one count is 0.1 us.
    const double usPerCount = 1.0e6 / static_cast<double>(countsPerSecond_);
    // The nearest rank: the smallest value at least half (99%) of the frames do not exceed.
    const std::size_t medianRank = (size_ + 1) / 2 - 1;
    // Adding 99 rounds the division up. For 200 frames this gives rank 197 and the median rank 99;
    // for a single frame both are 0.
    const std::size_t p99Rank = (size_ * 99 + 99) / 100 - 1;
    s.p99Us = static_cast<double>(atRank(scratchCounts_.get(), size_, p99Rank)) * usPerCount;
    // The array was reordered by the line before, which does not matter: a rank depends on the
    // values, not on their places.
    s.medianUs = static_cast<double>(atRank(scratchCounts_.get(), size_, medianRank)) * usPerCount;
    s.maxHostCalls = *std::max_element(scratchCalls_.get(), scratchCalls_.get() + size_);
    s.medianHostCalls = atRank(scratchCalls_.get(), size_, medianRank);
    return s;
}

std::string FrameCosts::describe(const Summary& s) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "frame cost over %u frames: median %.1f us, p99 %.1f us, host calls per frame %u (at most %u)",
        static_cast<unsigned>(s.frames), s.medianUs, s.p99Us, s.medianHostCalls, s.maxHostCalls);
    return text;
}

void toggleFrameCostReadout() {
    FrameCosts* costs = processObjects().frameCosts.get();
    if (costs == nullptr) return;
    if (costs->shown) {
        costs->shown = false;
        return;
    }
    costs->shownText = FrameCosts::describe(costs->summary());
    costs->shown = true;
    LogFile::write(costs->shownText);
}

void drawFrameCostReadout() {
    const FrameCosts* costs = processObjects().frameCosts.get();
    if (costs == nullptr || !costs->shown) return;
    drawText(costs->shownText, 0.0f, 0.04f, 255, 255, 255, 255, false, 0.4f, 0.4f, "$title");
}

} // namespace rs
