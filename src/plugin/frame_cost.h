// The developer mode's frame-cost readout: each pass of the frame loop timed with the machine's
// high-resolution counter and its host calls counted, the last 10,000 kept; F4 shows and logs
// the median and 99th percentile. Made when the developer mode is first switched on: off it,
// nothing is timed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rs {

class FrameCosts {
  public:
    static constexpr std::size_t capacity = 10000;

    // countsPerSecond: the high-resolution counter's.
    explicit FrameCosts(std::uint64_t countsPerSecond);

    // One frame: counts of the high-resolution counter it took, host calls it made. Never allocates.
    void add(std::uint64_t counts, std::uint32_t hostCalls);
    std::size_t frames() const { return size_; }

    struct Summary {
        std::size_t frames = 0;
        double medianUs = 0.0;
        double p99Us = 0.0;
        std::uint32_t medianHostCalls = 0;
        std::uint32_t maxHostCalls = 0;
    };
    // Over the frames kept; never allocates.
    Summary summary();

    // What F4 shows and logs.
    static std::string describe(const Summary& summary);

    bool shown = false;
    std::string shownText;

  private:
    struct Sample {
        std::uint64_t counts;
        std::uint32_t hostCalls;
    };
    std::uint64_t countsPerSecond_;
    std::unique_ptr<Sample[]> ring_;
    std::unique_ptr<std::uint64_t[]> scratchCounts_;
    std::unique_ptr<std::uint32_t[]> scratchCalls_;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

// F4 in the developer mode: shows the readout (logging it), or hides it.
void toggleFrameCostReadout();
// Each frame of the developer mode: the readout, while shown.
void drawFrameCostReadout();

} // namespace rs
