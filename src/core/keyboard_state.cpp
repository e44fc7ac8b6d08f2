/*
 * Keeps the latest event of each key in its own record: onKey overwrites it, and wasReleased
 * answers from it without waiting or queueing. Both take their time from the same tick source, so
 * the two can be compared.
 */
#include "core/keyboard_state.h"

#include "core/platform.h"
#include "host/seam.h"

namespace rs {

void KeyboardState::onKey(std::uint32_t key, std::uint16_t, std::uint8_t, int, int altHeld, int wasDownBefore,
                          int isUpNow) {
    // Codes of 255 and above have no record and are dropped.
    if (key >= keyCount) return;
    KeyRecord& r = records_[key];
    r.time.store(host::flight::tick(platform::tickCount()), std::memory_order_relaxed);
    r.altHeld.store(static_cast<std::uint32_t>(altHeld), std::memory_order_relaxed);
    r.wasDownBefore.store(static_cast<std::uint32_t>(wasDownBefore), std::memory_order_relaxed);
    r.isUpNow.store(static_cast<std::uint32_t>(isUpNow), std::memory_order_relaxed);
}

bool KeyboardState::wasReleased(std::uint32_t key, bool consume) {
    if (key >= keyCount) return false;
    KeyRecord& r = records_[key];
    const std::uint32_t now = host::flight::tick(platform::tickCount());
    const std::uint32_t freshUntil = r.time.load(std::memory_order_relaxed) + freshnessMs;
    // With an event at 5000, calls at 5000 to 5099 can succeed and one at 5100 cannot.
    if (now < freshUntil && r.isUpNow.load(std::memory_order_relaxed) != 0) {
        if (consume) {
            r.time.store(0, std::memory_order_relaxed);
            r.altHeld.store(0, std::memory_order_relaxed);
            r.wasDownBefore.store(0, std::memory_order_relaxed);
            // A cleared isUpNow makes further calls answer false until the key's next release
            // event.
            r.isUpNow.store(0, std::memory_order_relaxed);
        }
        return true;
    }
    return false;
}

} // namespace rs
