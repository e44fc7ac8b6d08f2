// The host's script event queue and screen transitions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct ScriptEvents {
    struct Event {
        std::uint32_t type = 0;       // joaat("EVENT_NETWORK_SCRIPT_EVENT") for script events
        const void* source = nullptr; // a posted payload, read when the event is delivered
        std::uint32_t words[2] = {};  // the payload once read, or an injected event's data
        std::uint32_t postedFrame = 0;
    };
    std::vector<Event> posted;    // posted during the current frame
    std::vector<Event> delivered; // readable during the current frame (posted during the previous one)
    std::vector<Event> again;     // a fault delivers these once more in the next frame
    std::uint32_t postedTotal = 0;

    // An event of another sender, readable in the next frame.
    void inject(std::uint32_t type, std::uint32_t first, std::uint32_t second) {
        Event e;
        e.type = type;
        e.words[0] = first;
        e.words[1] = second;
        posted.push_back(e);
    }
};

struct Transitions {
    struct Transition {
        std::uint32_t clockMs = 0;
        bool fadeOut = false; // the one made before a station is rebuilt
        std::int32_t durationMs = 0;
    };
    std::vector<Transition> made;
};

} // namespace sim
