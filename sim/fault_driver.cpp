#include "sim/fault_driver.h"

#include "sim/faults.h"
#include "sim/game.h"

int simForceFault(const char* name, int count) {
    sim::Game* game = sim::Game::current();
    sim::FaultKind kind{};
    if (game == nullptr || name == nullptr || count < 0 || !sim::faultNamed(name, kind)) return 0;
    sim::faults(*game).force(kind, static_cast<std::uint32_t>(count));
    return 1;
}

int simRemoveEntity(std::int32_t handle) {
    sim::Game* game = sim::Game::current();
    return game != nullptr && sim::removeEntityNow(*game, handle) ? 1 : 0;
}
