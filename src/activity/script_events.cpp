#include "activity/script_events.h"

#include "host/invoke.h"

namespace rs {

void postScriptEvent(const ScriptEventPayload* payload) {
    static const std::int32_t one = 1;
    host::invoke(0x5AE99C571D5BBE5D, 1, payload, 1, 8, &one);
}

} // namespace rs
