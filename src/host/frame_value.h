// A value read from the game, shared until the script's next wait. Within one stretch of a
// frame without a wait the game does not move, so the interactions that need the same answer
// share one read; any wait (the end of the frame included) makes it stale. What the plug-in
// changes itself within a stretch it forgets explicitly.
#pragma once

#include "host/script_hook.h"

#include <cstdint>

namespace rs::host {

template <typename T>
class FrameValue {
  public:
    bool current() const { return known_ && stamp_ == waitCount(); }
    const T& value() const { return value_; }
    const T& remember(const T& value) {
        value_ = value;
        stamp_ = waitCount();
        known_ = true;
        return value_;
    }
    void forget() { known_ = false; }

  private:
    T value_{};
    std::uint32_t stamp_ = 0;
    bool known_ = false;
};

} // namespace rs::host
