// The process-wide values every floor reads. The top of the plug-in owns them together with
// every other process-wide object (plugin/process_objects.h); each floor below reaches only
// its own share.
#pragma once

#include "core/keyboard_state.h"
#include "core/named_timer.h"

#include <cstdint>
#include <map>

namespace rs {

struct ProcessState {
    std::int32_t playerPed = 0;
    bool devToolsEnabled = false;
    KeyboardState keyboard;
    std::map<std::int32_t, NamedTimer> timers;
};

// Defined by the top, which holds the one instance.
ProcessState& process();

} // namespace rs
