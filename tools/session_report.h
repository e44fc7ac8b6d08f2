#pragma once

#include "sim/game.h"

#include <string>

namespace tool {

// What the player saw during a session, in the order it happened: messages, help texts, feed
// notifications, screen transitions, and the map's blips at the end.
std::string sessionReport(sim::Game& game);
// The blips on the map now, one line each.
std::string blipReport(sim::Game& game);

} // namespace tool
