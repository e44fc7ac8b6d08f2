// The game's own campfires, as another script of the game runs them beside the plug-in: within
// reach of one, the game titles its Sleep group "SLEEP" every frame and shows its own prompts in
// it. A plug-in prompt put into that group shows under the game's title, among the game's prompts.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <vector>

namespace sim {

class Game;

struct Campfires {
    // The group the game's camps, campfires and sleeping scenarios use.
    static constexpr std::int32_t sleepGroup = 1323335645;
    static constexpr float reach = 3.0f;

    struct Campfire {
        Position position;
        std::vector<std::int32_t> prompts; // the game's own, in its Sleep group
    };
    std::vector<Campfire> fires;
    std::uint64_t title = 0; // the host string "SLEEP"
};

// A campfire on the ground at x, y, with the game's two prompts "Sleep" and "Rest".
void placeCampfire(Game& game, float x, float y);

} // namespace sim
