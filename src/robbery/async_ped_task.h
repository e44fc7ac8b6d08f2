// A small state machine that drives one ped over many frames: its owner ticks it once per frame
// until it no longer runs.
#pragma once

#include <cstdint>

namespace rs {

class AsyncPedTask {
  public:
    explicit AsyncPedTask(std::int32_t ped) : ped_(ped) {}
    virtual ~AsyncPedTask() = default;
    AsyncPedTask(const AsyncPedTask&) = delete;
    AsyncPedTask& operator=(const AsyncPedTask&) = delete;

    virtual bool isFinished() const = 0;
    virtual bool isAborted() const { return false; }
    virtual bool isRunning() const { return !isFinished() && !isAborted(); }
    virtual std::int32_t reservedQuery() const { return 0; }

    // Skips a pending tick, otherwise steps.
    void tick();
    std::int32_t ped() const { return ped_; }

  protected:
    virtual void step() = 0;

    std::int32_t ped_;
    std::int32_t pendingTicks_ = 0;
};

} // namespace rs
