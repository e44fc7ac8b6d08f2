// The developer mode's frame-cost statistics: nearest-rank median and 99th percentile over the
// last 10,000 frames.
#include "plugin/frame_cost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds made-up frame costs to rs::FrameCosts and checks the summary that comes back. Each sample
// is a timer count with a number of host calls; the constructor takes the counts per second, which
// the summary uses to give microseconds. The tests cover small sets of samples, a window filled
// past its capacity and one that holds nothing.
std::vector<std::uint64_t> repeated(std::size_t n, std::uint64_t value,
                                    std::vector<std::uint64_t> tail = {}) {
    std::vector<std::uint64_t> out(n, value);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

std::vector<std::uint64_t> countingDown(std::uint64_t from) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t v = from; v >= 1; --v)
        out.push_back(v);
    return out;
}

TEST(FrameCosts, MedianAndP99AreNearestRanks) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> counts;
        double median, p99;
    };
    // With 100 frames p99 is the 99th smallest: a single slow frame sits at rank 100 and stays
    // unseen, two put 500 at rank 99.
    const Case cases[] = {
        {"one frame", {7}, 7.0, 7.0},
        {"two frames", {9, 3}, 3.0, 9.0},
        {"1 to 100 in reverse", countingDown(100), 50.0, 99.0},
        {"one slow frame in a hundred", repeated(99, 2, {500}), 2.0, 2.0},
        {"two slow frames in a hundred", repeated(98, 2, {500, 500}), 2.0, 500.0},
    };
    for (const Case& c : cases) {
        rs::FrameCosts costs(1000000); // one count a microsecond
        for (std::size_t k = 0; k < c.counts.size(); ++k)
            costs.add(c.counts[k], static_cast<std::uint32_t>(k % 5));
        const rs::FrameCosts::Summary s = costs.summary();
        EXPECT_EQ(s.frames, c.counts.size()) << c.what;
        EXPECT_DOUBLE_EQ(s.medianUs, c.median) << c.what;
        EXPECT_DOUBLE_EQ(s.p99Us, c.p99) << c.what;
        // Host calls run from 0 to 4 in turn, so the maximum is 4 from five frames on and the
        // frame count less one below that.
        EXPECT_EQ(s.maxHostCalls, c.counts.size() >= 5 ? 4u : c.counts.size() - 1) << c.what;
    }
}

TEST(FrameCosts, OnlyTheLastTenThousandFramesCount) {
    rs::FrameCosts costs(2000000); // two counts a microsecond
    for (int n = 0; n < 10000; ++n)
        costs.add(2000, 40);
    for (int n = 0; n < 10000; ++n)
        costs.add(6, 18);
    EXPECT_EQ(costs.frames(), rs::FrameCosts::capacity);
    const rs::FrameCosts::Summary s = costs.summary();
    EXPECT_DOUBLE_EQ(s.medianUs, 3.0);
    EXPECT_DOUBLE_EQ(s.p99Us, 3.0);
    EXPECT_EQ(s.medianHostCalls, 18u);
    // The strictest sign that the first batch is gone: one leftover frame would show here as 40,
    // while p99, at rank 9,900, would miss up to 100 of them.
    EXPECT_EQ(s.maxHostCalls, 18u);
    // Half the window taken again by slow frames moves the median, not the count.
    for (int n = 0; n < 5001; ++n)
        costs.add(2000, 40);
    EXPECT_EQ(costs.frames(), rs::FrameCosts::capacity);
    // 4,999 frames of 3 us remain, so rank 5,000 is the first slow one: 2000 counts at two a
    // microsecond.
    EXPECT_DOUBLE_EQ(costs.summary().medianUs, 1000.0);
}

TEST(FrameCosts, NothingKeptSaysSo) {
    rs::FrameCosts costs(1000);
    const rs::FrameCosts::Summary s = costs.summary();
    EXPECT_EQ(s.frames, 0u);
    EXPECT_EQ(rs::FrameCosts::describe(s),
              "frame cost over 0 frames: median 0.0 us, p99 0.0 us, host calls per frame 0 (at most 0)");
}

} // namespace
