// Water depth at a ped, from the rivers past the spots and the terrain's pools.
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/water_state.h"

#include <cstring>

namespace sim {

namespace {

// (ped, "WaterDepth")
const Register depth{0x56E58D4D118FB45E, "ped water measure", {"is"}, 'f', [](Call& c) {
                         if (c.s(1) == nullptr) return c.game.violation("water measure without a name");
                         if (std::strcmp(c.s(1), "WaterDepth") != 0)
                             return c.note(std::string("measure \"") + c.s(1) + "\" not modelled");
                         EntityState& world = entities(c.game);
                         const Entity* e = world.find(c.i(0));
                         if (e == nullptr) return c.note("no ped " + std::to_string(c.i(0)));
                         const Position p = world.positionOf(*e);
                         c.ret(waterDepthAt(c.game, p.x, p.y));
                     }};

} // namespace
} // namespace sim
