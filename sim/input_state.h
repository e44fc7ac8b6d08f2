// The player's controls, driven by the test's script: press (one frame), hold (for a time or
// until released) and release, by input name ("INPUT_CONTEXT_X") or by its hash.
//
// Timing: input given between two frames is seen by the script from the next frame on. A
// control held for `ms` is down in the frames whose clock lies in [now, now + ms): hold(c, 600)
// keeps it down for 30 frames of 20 ms, press(c) for exactly one. Pressing or holding a control
// already down keeps its press (no new press is counted) and only sets when it lets go.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

namespace sim {

struct Input {
    static constexpr std::uint32_t untilReleased = std::numeric_limits<std::uint32_t>::max();

    struct Control {
        bool down = false;
        std::uint32_t downSinceMs = 0; // clock of the first frame of the current (or last) press
        std::uint32_t upSinceMs = 0;   // clock of the first frame after the last release
        bool timed = false;            // lets go by itself at releaseAtMs
        std::uint32_t releaseAtMs = 0;
        std::uint32_t presses = 0; // number of times it went down
    };

    void press(std::string_view control);
    void press(std::uint32_t control);
    void hold(std::string_view control, std::uint32_t ms = untilReleased);
    void hold(std::uint32_t control, std::uint32_t ms = untilReleased);
    void release(std::string_view control);
    void release(std::uint32_t control);

    bool isDown(std::uint32_t control) const;
    // Went down (up) in the frame at this clock.
    bool justPressed(std::uint32_t control, std::uint32_t clockMs) const;
    bool justReleased(std::uint32_t control, std::uint32_t clockMs) const;
    // Nothing when the control was never touched.
    const Control* find(std::uint32_t control) const;

    // Lets timed holds go; the game calls it once per frame.
    void advance(std::uint32_t clockMs);

    std::map<std::uint32_t, Control> controls;
};

} // namespace sim
