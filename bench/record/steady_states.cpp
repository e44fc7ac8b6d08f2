/*
 * Plays the simulated game from the plug-in's start into each steady state, returning an empty
 * string on arrival, else the reason it stopped. The routes build on one another: start-up, then a
 * station, then the bucket in hand, then the pan in hand, and a failed step ends the route at
 * once. They move the player, work controls and inject an event, then watch the log, the prompts
 * and the plug-in's objects to learn when the next step may begin. The table at the end ties each
 * route to a shared state name by index.
 */
#include "steady_states.h"

#include "activity/gold_stand_interface.h"
#include "activity/rillstone_manager.h"
#include "common/steady_states.h"
#include "plugin/process_objects.h"
#include "robbery/robbery_interaction.h"
#include "sim/activity_driver.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace bench {

namespace {

// The spot for every route but the robbery, which builds its station at spot 10.
constexpr int spot = 5;
// Compared with simPlayerWeapon in both directions: equal once the bucket is picked up, different
// once it is set down.
constexpr std::uint32_t bucketWeapon = 0x5C54EFD4;

// The shipped labels.
constexpr const char* createStationLabel = "Set Up Prospecting Station";
// Serves both the bucket and the pan, so where the player stands decides which one is picked up.
constexpr const char* pickUpLabel = "Pick Up";
constexpr const char* dropLabel = "Set Down";
constexpr const char* fillLabel = "Fill";
constexpr const char* pourLabel = "Pour";
constexpr const char* sweepLabel = "Sweep";

// Reads the whole log again at each poll. A missing file gives an empty text and so counts as not
// found yet. The path is relative, so the working directory must be the one the plug-in logs
// under.
bool logHas(std::string_view text) {
    std::ifstream in("Rillstone/Log.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return log.find(text) != std::string::npos;
}

// Dereferenced without a check: use it only after withStation has succeeded.
rs::GoldStandInterface& station() {
    return *rs::processObjects().station;
}

void placeOnGround(sim::Game& game, float x, float y) {
    sim::entities(game).placePlayerOnGround(x, y, 0.0f);
}

void placeAt(sim::Game& game, const Position& p) {
    sim::entities(game).placePlayer(p, 0.0f);
}

// Waits for the prompt to show enabled, then completes it: a press of one frame, or a hold.
bool complete(sim::Game& game, const char* label, const char* control, std::uint32_t holdMs = 0) {
    // Callers use the same label for the check and the prompt they mean, so a changed label in the
    // shipped data ends here as a timeout after 5000 ms.
    if (!game.runUntil([&] { return simPromptOnScreen(label) == 2; }, 5000)) return false;
    game.runFrames(1);
    if (holdMs == 0)
        simPressControl(control);
    else
        simHoldControl(control, holdMs);
    // Runs 100 ms past the hold: 100 ms for a press, 800 ms for a hold of 700. True means only
    // that the input was given, so callers wait for its effect themselves.
    game.runFor(holdMs + 100);
    return true;
}

std::string startUp(sim::Game& game) {
    // The log line is the only sign of completion used here, so its wording in the plug-in and
    // this text must change together.
    if (!game.runUntil([] { return logHas("initialization completed, took: "); }, 60000))
        return "start-up did not complete";
    return {};
}

std::string atSpot(sim::Game& game) {
    if (std::string why = startUp(game); !why.empty()) return why;
    float stand[3] = {};
    simSpotStand(spot, stand);
    placeOnGround(game, stand[0], stand[1]);
    return {};
}

// The create-station event, as the start prompt posts it, with the player at the spot.
std::string withStation(sim::Game& game, std::int32_t at = spot, int settleFrames = 2) {
    if (std::string why = startUp(game); !why.empty()) return why;
    float stand[3] = {};
    simSpotStand(at, stand);
    // Stands 1.5 units off the spot's stand in y, where atSpot uses the stand itself.
    placeOnGround(game, stand[0], stand[1] - 1.5f);
    game.state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                           sim::joaat("RILLSTONE_CREATE_STATION"),
                                           static_cast<std::uint32_t>(at));
    if (!game.runUntil([] { return logHas("GoldStandInterface: station creation successfully"); }, 20000))
        return "the station was not built";
    // robbed passes 0 here, because it must prepare the random draw before the first frame that
    // follows the build.
    game.runFrames(settleFrames);
    return {};
}

std::string withBucketInHand(sim::Game& game) {
    if (std::string why = withStation(game); !why.empty()) return why;
    // The point is looked up in the game's own map state by the handle the plug-in holds, which
    // also shows that the plug-in made one.
    const auto* point = game.state<sim::MapState>().scenarioPoint(station().bucketPoint());
    if (point == nullptr) return "the station has no bucket point";
    placeAt(game, point->position);
    if (!complete(game, pickUpLabel, "INPUT_CONTEXT_X")) return "the bucket's pick-up prompt does not show";
    // The prompt's completion only starts the pick-up; the later steps need the weapon really in
    // hand.
    if (!game.runUntil([] { return simPlayerWeapon() == bucketWeapon; }, 5000))
        return "the bucket is not in hand";
    return {};
}

std::string inGoodWater(sim::Game& game) {
    // The search starts at the station's stand position, so a station must exist before this is
    // called.
    const Position stand = station().standPosition();
    float good[2] = {};
    if (!simGoodWaterNear(stand.x, stand.y, good)) return "no good water near the spot";
    placeOnGround(game, good[0], good[1]);
    return {};
}

// The station's objects as the game holds them (asking the plug-in would call the host from
// outside the script).
std::int32_t stationObject(sim::Game& game, const char* model) {
    // Takes the first object of that model in the station's propset; 0 stands for none.
    const auto objects = sim::entities(game).propsetObjects(station().propset(), sim::joaat(model));
    return objects.empty() ? 0 : objects.front();
}

Position objectAt(sim::Game& game, std::int32_t object) {
    sim::EntityState& world = sim::entities(game);
    const sim::Entity* e = world.find(object);
    // A handle the world does not find gives a default Position, not an error.
    return e ? world.positionOf(*e) : Position{};
}

// Goes through the whole work cycle, as the pan is of use only with material in the cradle: fill
// the bucket in good water, pour it at the cradle, set it down, then pick up the pan. Each step
// moves the player first, since the prompts depend on the place, and then waits for the state the
// next step needs.
std::string withPanInHand(sim::Game& game) {
    if (std::string why = withBucketInHand(game); !why.empty()) return why;
    if (std::string why = inGoodWater(game); !why.empty()) return why;
    if (!complete(game, fillLabel, "INPUT_CONTEXT_ACTION", 700)) return "the fill prompt does not show";
    // The level must be exactly 1.0f, so a bucket still filling does not pass.
    if (!game.runUntil([] { return station().bucketLevel() == 1.0f; }, 10000))
        return "the bucket was not filled";
    const Position cradle = objectAt(game, stationObject(game, "p_goldcradlestand01x"));
    placeAt(game, Position{cradle.x + 1.0f, cradle.y, cradle.z});
    if (!complete(game, pourLabel, "INPUT_CONTEXT_ACTION", 700)) return "the pour prompt does not show";
    if (!game.runUntil([] { return station().materialLevel() == 1.0f; }, 15000))
        return "the bucket was not poured";
    game.runFrames(2);
    placeAt(game, Position{cradle.x + 2.0f, cradle.y, cradle.z});
    if (!complete(game, dropLabel, "INPUT_CONTEXT_B")) return "the set-down prompt does not show";
    // Any other weapon will do, as only the bucket leaving the hand matters.
    if (!game.runUntil([] { return simPlayerWeapon() != bucketWeapon; }, 5000))
        return "the bucket stays in hand";
    game.runFor(1000);
    const std::int32_t pan = stationObject(game, "p_cs_miningpan01x");
    if (pan == 0) return "the station has no pan";
    const Position at = objectAt(game, pan);
    placeAt(game, Position{at.x + 0.8f, at.y, at.z});
    if (!complete(game, pickUpLabel, "INPUT_CONTEXT_X")) return "the pan's pick-up prompt does not show";
    // The enabled sweep prompt, not the pan's handle, is the sign that the pick-up has finished.
    if (!game.runUntil([] { return simPromptOnScreen(sweepLabel) == 2; }, 30000))
        return "the sweep prompt does not show";
    return {};
}

rs::RobberyInteraction& robbery() {
    return *rs::processObjects().robbery;
}

bool runUntilRobbery(sim::Game& game, std::int32_t state, std::uint32_t maxMs) {
    // Waits for exactly this state; a later one does not count as having passed it.
    return game.runUntil([&] { return robbery().state() == state; }, maxMs);
}

// Spot 10 has a town in reach for the getaway. The player holds the station's pan without a
// break for the 3 minutes drawn as the delay, with cash and a nugget to be robbed of, and puts
// the pan down when told to.
std::string robbed(sim::Game& game) {
    // The delay is drawn in the first frame with the station standing.
    if (std::string why = withStation(game, 10, 0); !why.empty()) return why;
    // Pushed before the next frame, which takes it as the delay in minutes: 3 minutes are 180000
    // ms, which leaves 60000 ms of the 240000 ms allowed below.
    game.state<sim::CoreState>().scriptedRandom.push_back(3);
    auto& inventory = game.state<sim::InventoryState>();
    inventory.cashCents = 5000;
    inventory.items[sim::InventoryState::playerInventory][sim::joaat("provision_gold_nugget")] = 1;
    game.runFrames(1);
    sim::EntityState& world = sim::entities(game);
    const std::int32_t pan = stationObject(game, "p_cs_miningpan01x");
    if (pan == 0) return "the station has no pan";
    // Attached directly in the world, which skips the bucket, the water and the pour. It must stay
    // attached until the plug-in asks for the pan to be put down.
    world.attach(pan, world.playerHandle, Position{0.0f, 0.3f, 1.0f});
    if (!runUntilRobbery(game, rs::RobberyInteraction::WaitingForPanDown, 240000)) return "no robbery began";
    world.detach(pan);
    if (!runUntilRobbery(game, rs::RobberyInteraction::WaitingForSurrender, 10000))
        return "the robbers did not wait for the surrender";
    return {};
}

std::string reachRobberyCountdown(sim::Game& game) {
    if (std::string why = robbed(game); !why.empty()) return why;
    // Only the first second of the countdown is used up, so the recorder can still find its
    // repeated frames within it.
    game.runFor(1000); // the countdown runs for 7 s, with a warning at 3
    return {};
}

std::string reachGetaway(sim::Game& game) {
    if (std::string why = robbed(game); !why.empty()) return why;
    // The state alone is not enough: the hold must begin once the prompt is enabled.
    if (!game.runUntil([] { return simPromptOnScreen("Surrender") == 2; }, 10000))
        return "the surrender prompt does not show";
    game.runFrames(1);
    simHoldControl("INPUT_CONTEXT_B", 200);
    if (!runUntilRobbery(game, rs::RobberyInteraction::Getaway, 30000)) return "the robbers did not get away";
    game.runFor(1000);
    return {};
}

std::string reachFar(sim::Game& game) {
    if (std::string why = startUp(game); !why.empty()) return why;
    game.runFor(2000); // the first blips and the transition settle
    return {};
}

std::string reachStartPrompt(sim::Game& game) {
    if (std::string why = atSpot(game); !why.empty()) return why;
    if (!game.runUntil([] { return simPromptOnScreen(createStationLabel) == 2; }, 5000))
        return "the start prompt does not show at the spot";
    game.runFor(1000);
    return {};
}

std::string reachStationWaiting(sim::Game& game) {
    if (std::string why = withStation(game); !why.empty()) return why;
    game.runFor(3000); // the transition ends, the first tutorial shows
    return {};
}

std::string reachBucketInWater(sim::Game& game) {
    if (std::string why = withBucketInHand(game); !why.empty()) return why;
    if (std::string why = inGoodWater(game); !why.empty()) return why;
    // The prompt is awaited but not pressed, so the state stays as it is, with the bucket
    // unfilled.
    if (!game.runUntil([] { return simPromptOnScreen(fillLabel) == 2; }, 5000))
        return "the fill prompt does not show";
    game.runFor(1000);
    return {};
}

std::string reachPanSweeping(sim::Game& game) {
    if (std::string why = withPanInHand(game); !why.empty()) return why;
    // No sweep is started: the steady state is the one with the prompt on offer.
    game.runFor(1000);
    return {};
}

std::string reachFindShown(sim::Game& game) {
    if (std::string why = withPanInHand(game); !why.empty()) return why;
    game.runFrames(1);
    simHoldControl("INPUT_CONTEXT_A", 0);
    const bool held = game.runUntil([] { return simPlayerHoldingFind() != 0; }, 30000);
    // Released before the result is tested, so neither way out leaves the control held.
    simReleaseControl("INPUT_CONTEXT_A");
    if (!held) return "no find is held up";
    game.runFor(1500);
    return {};
}

} // namespace

const std::vector<SteadyState>& steadyStates() {
    // Built once, on first use. The index is the only link between name and route, and the name
    // becomes the recording's file name, so a change of order in steadyStateNames needs the same
    // change here.
    static const std::vector<SteadyState> states = {
        {steadyStateNames[0], reachFar},
        {steadyStateNames[1], reachStartPrompt},
        {steadyStateNames[2], reachStationWaiting},
        {steadyStateNames[3], reachBucketInWater},
        {steadyStateNames[4], reachPanSweeping},
        {steadyStateNames[5], reachFindShown},
        {steadyStateNames[6], reachRobberyCountdown},
        {steadyStateNames[7], reachGetaway},
    };
    return states;
}

} // namespace bench
