#include "steady_states.h"

#include "common/steady_states.h"
#include "sim/activity_driver.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace bench {

namespace {

constexpr int spot = 5;

bool logHas(std::string_view text) {
    std::ifstream in("Rillstone/Log.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return log.find(text) != std::string::npos;
}

std::string startUp(sim::Game& game) {
    if (!game.runUntil([] { return logHas("initialization completed, took: "); }, 60000))
        return "start-up did not complete";
    return {};
}

std::string atSpot(sim::Game& game) {
    if (std::string why = startUp(game); !why.empty()) return why;
    float stand[3] = {};
    simSpotStand(spot, stand);
    sim::entities(game).placePlayerOnGround(stand[0], stand[1], 0.0f);
    return {};
}

std::string reachFar(sim::Game& game) {
    if (std::string why = startUp(game); !why.empty()) return why;
    game.runFor(2000); // the first blips and the transition settle
    return {};
}

[[maybe_unused]] std::string reachStartPrompt(sim::Game& game) {
    if (std::string why = atSpot(game); !why.empty()) return why;
    if (!game.runUntil([] { return simPromptOnScreen("Set Up Prospecting Station") == 2; }, 5000))
        return "the start prompt does not show at the spot";
    game.runFor(1000);
    return {};
}

std::string reachStationWaiting(sim::Game& game) {
    if (std::string why = atSpot(game); !why.empty()) return why;
    game.state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                           sim::joaat("RILLSTONE_CREATE_STATION"), spot);
    if (!game.runUntil([] { return logHas("GoldStandInterface: station creation successfully"); }, 20000))
        return "the station was not built";
    game.runFor(3000); // the transition ends, the first tutorial shows
    return {};
}

} // namespace

const std::vector<SteadyState>& steadyStates() {
    static const std::vector<SteadyState> states = {
        {steadyStateNames[0], reachFar},
        {steadyStateNames[1], nullptr /* reachStartPrompt, once the start interaction is built */},
        {steadyStateNames[2], reachStationWaiting},
        {steadyStateNames[3], nullptr},
        {steadyStateNames[4], nullptr},
        {steadyStateNames[5], nullptr},
        {steadyStateNames[6], nullptr},
        {steadyStateNames[7], nullptr},
    };
    return states;
}

} // namespace bench
