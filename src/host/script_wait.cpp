/*
 * Counts each wait before passing it on to the hook's scriptWait.
 */
#include "host/script_hook.h"

namespace rs {

void scriptWait(HookDword milliseconds) {
    ++host::detail::waits;
    ::scriptWait(milliseconds);
}

} // namespace rs
