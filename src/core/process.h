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
};

// Defined by the top, which holds the one instance.
ProcessState& process();

} // namespace rs
