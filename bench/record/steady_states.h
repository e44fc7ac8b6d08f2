// How the simulated game is brought into each steady state, as a player would bring it there.
#pragma once

#include <string>
#include <vector>

namespace sim {
class Game;
}

namespace bench {

struct SteadyState {
    const char* name;
    // Plays from the attached plug-in's start into the state; empty when there, else why not.
    // Null while the plug-in cannot get there yet.
    std::string (*reach)(sim::Game& game);
};

const std::vector<SteadyState>& steadyStates();

} // namespace bench
