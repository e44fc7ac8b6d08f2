#include "host/script_hook.h"

namespace rs {

namespace {

// The one count the frame's shared reads are stamped with; it only ever grows (and wraps).
std::uint32_t waits = 0;

} // namespace

void scriptWait(HookDword milliseconds) {
    ++waits;
    ::scriptWait(milliseconds);
}

std::uint32_t host::waitCount() {
    return waits;
}

} // namespace rs
