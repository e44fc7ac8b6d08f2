// Where blips on entities are: the map asks the world's entities.
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/map_state.h"

namespace sim {

bool entityBlipPosition(Game& game, std::int32_t entity, Position& out) {
    EntityState& world = entities(game);
    const Entity* e = world.find(entity);
    if (e == nullptr) return false;
    out = world.positionOf(*e);
    return true;
}

} // namespace sim
