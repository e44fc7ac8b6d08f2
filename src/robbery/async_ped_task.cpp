/*
 * With pendingTicks_ at 2, two ticks pass and the third steps.
 */
#include "robbery/async_ped_task.h"

namespace rs {

void AsyncPedTask::tick() {
    if (pendingTicks_ >= 1) {
        --pendingTicks_;
        return;
    }
    step();
}

} // namespace rs
