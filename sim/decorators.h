// Integer decorators on entities: names the game knows itself or that a script registered,
// written and read per entity. One never written reads 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

class Game;

// The game's own decorators or one the script registered.
bool decoratorKnown(Game& game, std::string_view name);
// The value written on the entity, nothing when never written.
std::optional<std::int32_t> decoratorValue(Game& game, std::int32_t entity, std::string_view name);

} // namespace sim
