// The two script events of the activity, posted through the host's event queue and read by
// the manager in its next update.
#pragma once

#include <cstdint>

namespace rs {

struct ScriptEventPayload {
    std::int32_t name = 0; // hashName("RILLSTONE_REWARD_FOUND") or hashName("RILLSTONE_CREATE_STATION")
    std::int32_t id = 0;   // the reward's item hash, or the spot id
};
static_assert(sizeof(ScriptEventPayload) == 8, "the host copies eight bytes");

// The poster keeps the payload alive until the event has been received (the next frame).
void postScriptEvent(const ScriptEventPayload* payload);

} // namespace rs
