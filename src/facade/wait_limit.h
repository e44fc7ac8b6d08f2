// The end of every wait for the host: a limit of host game time, and at most so many yields in
// case the host's clock stands still or runs back.
#pragma once

#include <cstdint>

namespace rs {

class WaitLimit {
  public:
    WaitLimit(std::int32_t limitMs, std::int32_t mostYields);

    // Called once before each yield: true once the limit is passed, the clock has run back, or
    // the yields are used up.
    bool reached();

  private:
    std::uint32_t startMs_;
    std::int32_t limitMs_;
    std::int32_t yieldsLeft_;
};

} // namespace rs
