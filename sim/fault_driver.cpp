/*
 * Puts single faults into the running game on a driver's request: it arms a named kind for coming
 * opportunities, or removes an entity, pan or prop set at once. Each call first asks for the
 * current game and answers 0 when there is none.
 */
#include "sim/fault_driver.h"

#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"

int simForceFault(const char* name, int count) {
    sim::Game* game = sim::Game::current();
    sim::FaultKind kind{};
    // A negative count must be turned away here: cast to unsigned, -1 would arm 4294967295
    // strikes. Counts add up over calls, and 0 is accepted and arms nothing.
    if (game == nullptr || name == nullptr || count < 0 || !sim::faultNamed(name, kind)) return 0;
    sim::faults(*game).force(kind, static_cast<std::uint32_t>(count));
    return 1;
}

int simRemoveEntity(std::int32_t handle) {
    sim::Game* game = sim::Game::current();
    return game != nullptr && sim::removeEntityNow(*game, handle) ? 1 : 0;
}

namespace {
// The station's prop set (the developer's test prop set has none of its pans), 0 for none.
std::int32_t stationPropset(sim::EntityState& world) {
    for (const auto& [handle, propset] : world.propsets)
        if (propset.hash == sim::joaat("pg_goldpanner01x") &&
            !world.propsetObjects(handle, sim::joaat("p_cs_miningpan01x")).empty())
            return handle;
    return 0;
}
} // namespace

int simRemoveStationPan() {
    sim::Game* game = sim::Game::current();
    if (game == nullptr) return 0;
    sim::EntityState& world = sim::entities(*game);
    const std::int32_t propset = stationPropset(world);
    if (propset == 0) return 0;
    const auto pans = world.propsetObjects(propset, sim::joaat("p_cs_miningpan01x"));
    // stationPropset only returns a set with at least one pan, so front() has an element.
    return sim::removeEntityNow(*game, pans.front()) ? 1 : 0;
}

int simRemoveStationPropset() {
    sim::Game* game = sim::Game::current();
    if (game == nullptr) return 0;
    const std::int32_t propset = stationPropset(sim::entities(*game));
    return propset != 0 && sim::removePropsetNow(*game, propset) ? 1 : 0;
}
