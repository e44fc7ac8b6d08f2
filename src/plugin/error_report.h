// The frame loop's report of an error that escaped a frame: a text is logged and shown when it
// comes, and repeats of the same text are counted instead of logged and shown every frame (an
// error in the data recurs on every frame). The count is logged at most once a minute while the
// error recurs (the notice shown again with it), when another text takes its place, and within a
// minute after it stops.
#pragma once

#include <cstdint>
#include <string>

namespace rs {

class ErrorReport {
  public:
    static constexpr std::uint32_t countIntervalMs = 60000;

    // One frame's error, as its notice text.
    void report(const std::string& notice);
    // A frame went by without an error from this source.
    void noError() {
        if (repeats_ != repeatsLogged_) logCountWhenDue(false);
    }

  private:
    void logCountWhenDue(bool showAgain);
    void logCount();

    std::string text_;
    std::uint64_t repeats_ = 0;
    std::uint64_t repeatsLogged_ = 0;
    std::uint32_t countLoggedMs_ = 0;
};

} // namespace rs
