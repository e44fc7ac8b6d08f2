// Prop sets: spawning within a load limit, and finding one of their objects.
#include "facade/world.h"

#include "core/host_clock.h"
#include "core/log_file.h"
#include "host/invoke.h"

#include <string>

namespace rs {

namespace {

bool propsetLoaded(std::uint32_t hash) {
    return host::invoke<bool>(0x48A88FC684C55FDC, hash);
}

} // namespace

std::int32_t spawnPropset(const Position& p, std::uint32_t propsetHash, float heading) {
    host::invoke(0xF3DE57A46D5585E9, propsetHash);
    const std::uint32_t t0 = hostClockMs();
    while (!propsetLoaded(propsetHash)) {
        if (static_cast<std::int32_t>(hostClockMs() - t0) > 2000) break;
        host::invoke(0xF3DE57A46D5585E9, propsetHash);
        scriptWait(0);
    }
    std::int32_t propset = 0;
    if (propsetLoaded(propsetHash)) {
        propset = host::invoke<std::int32_t>(0x899C97A1CCE7D483, propsetHash, p, 0, heading, 0.0f, 1, 1);
        host::invoke(0xB1964A83B345B4AB, propsetHash);
    } else {
        LogFile::write("failed to load propset: " + std::to_string(static_cast<std::int32_t>(propsetHash)));
    }
    return propset;
}

std::int32_t findPropsetEntity(std::int32_t propset, std::uint32_t model) {
    if (!host::invoke<bool>(0x7DDDCF815E650FF5, propset)) return 0;
    const std::int32_t list = host::invoke<std::int32_t>(0xA1AF16083320065A, 0);
    const std::int32_t count = host::invoke<std::int32_t>(0x738271B660FE0695, propset, list, model, 0, 0);
    std::int32_t result = 0;
    if (count > 0) {
        const host::HostValue item = host::invoke<host::HostValue>(0x275A2E2C0FAB7612, 0, list);
        result = host::invoke<std::int32_t>(0x18013392501CE5DC, item);
    }
    host::invoke(0x20A4BF0E09BEE146, list);
    host::invoke(0x712BC69F10549B92, list);
    return host::invoke<bool>(0xD42BD6EB2E0F1677, result) ? result : 0;
}

} // namespace rs
