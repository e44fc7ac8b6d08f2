// The process-wide values every floor reads. The top of the plug-in owns them together with
// every other process-wide object (plugin/process_objects.h); each floor below reaches only
// its own share.
#pragma once

#include "core/keyboard_state.h"
#include "core/named_timer.h"
#include "host/frame_value.h"
#include "host/position.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace rs {

struct ProcessState {
    std::int32_t playerPed = 0;
    // Read once until the next wait and shared by the frame's interactions: the player's
    // position (with the ped it is of) and the game clock.
    struct PedPosition {
        std::int32_t ped = 0;
        Position at;
    };
    host::FrameValue<PedPosition> playerPosition;
    host::FrameValue<std::uint32_t> clockMs;
    bool devToolsEnabled = false;
    KeyboardState keyboard;
    std::map<std::int32_t, NamedTimer> timers;
    // Writes a problem report (the top sets it): a wait that gave up, a fatal text.
    void (*reportProblem)(std::string_view reason) = nullptr;
};

// Defined by the top, which holds the one instance.
ProcessState& process();

// A problem worth a report, from any floor; nothing when no one writes reports.
inline void noteProblem(std::string_view reason) {
    if (auto write = process().reportProblem) write(reason);
}

} // namespace rs
