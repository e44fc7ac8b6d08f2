/*
 * Zero is tested first, so neither query gets an empty handle.
 */
#include "robbery/ped_presence.h"

#include "host/ops/entities.h"
#include "host/ops/peds.h"

namespace rs {

bool pedDeadOrGone(std::int32_t ped) {
    return ped == 0 || !ops::entityExists(ped) || ops::isPedDead(ped);
}

} // namespace rs
