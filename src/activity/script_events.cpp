#include "activity/script_events.h"

#include "host/ops/events.h"

namespace rs {

void postScriptEvent(const ScriptEventPayload* payload) {
    static const std::int32_t one = 1;
    ops::postScriptEvent(1, payload, 1, 8, &one);
}

} // namespace rs
