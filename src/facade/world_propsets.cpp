// Prop sets: spawning within a load limit, and finding one of their objects.
#include "facade/world.h"

#include "core/log_file.h"
#include "facade/wait_limit.h"
#include "host/ops/entities.h"
#include "host/ops/propsets.h"

#include <string>

namespace rs {

namespace {

bool propsetLoaded(std::uint32_t hash) {
    return ops::isPropsetAssetLoaded(hash);
}

} // namespace

std::int32_t spawnPropset(const Position& p, std::uint32_t propsetHash, float heading) {
    ops::requestPropset(propsetHash);
    constexpr std::int32_t limitMs = 2000;
    // At most 2000 / 4 = 500 yields, so with frames longer than 4 ms the clock ends the wait
    // first.
    WaitLimit limit(limitMs, limitMs / 4);
    while (!propsetLoaded(propsetHash)) {
        if (limit.reached()) break;
        ops::requestPropset(propsetHash);
        scriptWait(0);
    }
    std::int32_t propset = 0;
    // The loop is left both on success and at the limit; asking once more tells which, and still
    // accepts a set that loaded at the last moment.
    if (propsetLoaded(propsetHash)) {
        propset = ops::createPropsetAt(propsetHash, p, 0, heading, 0.0f, 1, 1);
        ops::releasePropsetAsset(propsetHash);
    } else {
        LogFile::write("failed to load propset: " + std::to_string(static_cast<std::int32_t>(propsetHash)));
    }
    return propset;
}

std::int32_t findPropsetEntity(std::int32_t propset, std::uint32_t model) {
    if (!ops::propsetExists(propset)) return 0;
    const std::int32_t list = ops::createEntityList(0);
    const std::int32_t count = ops::listPropsetEntities(propset, list, model, 0, 0);
    std::int32_t result = 0;
    // Without a match the list has no first item to read, so the result stays 0.
    if (count > 0) result = ops::entityOfListItem(ops::firstListItem(0, list));
    // The entity is read out before the list goes, and both outcomes pass here, so no list is left
    // behind.
    ops::clearEntityList(list);
    ops::releaseEntityList(list);
    // A handle whose entity is already gone is answered as 0 too.
    return ops::entityExists(result) ? result : 0;
}

} // namespace rs
