/*
 * Plays the player's part in robberies staged in the simulated game. Some helpers write the
 * simulator's state directly (purse, pan, positions, queued random numbers), others press keys or
 * controls, and the waiting ones run frames until the plug-in's own state or log shows that it has
 * reacted. start comes first, because the others need its game and process objects; a station must
 * stand before its pan can be held, and the pan must be in hand before a robbery is started. A
 * failed ASSERT leaves only the helper it is in, so the calling test goes on.
 */
#include "support/robbery_fixture.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rillstone_manager.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "sim/ped_state.h"
#include "sim/prompt_state.h"

#include <cmath>
#include <regex>

namespace testing_support {

namespace {

constexpr std::uint32_t revolver = 0x169F59F7;

} // namespace

// The data files are all written before startGame, so that the plug-in's start-up finds them. The
// developer keys used by removeStation and startRobberyNow need devTools to be true.
void RobberyTest::start(bool devTools, const std::map<std::string, std::string>& meta) {
    folder.copyPackage();
    folder.write("Settings.ini", devTools ? "DevTools=1\nBlipsMode=1\n" : "DevTools=0\nBlipsMode=1\n");
    // With no flags recorded each tutorial counts as unseen, and an unseen one is shown without
    // taking a random draw.
    folder.write("TutorialFlags.dat", "");
    std::string general = folder.read("GeneralMeta.dat");
    for (const auto& [key, value] : meta) {
        // Dots in the key are escaped to match literally, and multiline lets ^ and $ match at each
        // line's ends, so just the line of that key is replaced and its neighbours stay.
        const std::regex line("^" + std::regex_replace(key, std::regex("\\."), "\\.") + "=.*$",
                              std::regex::multiline);
        // A key that has no line in the file leaves the text unchanged, without any failure. A $
        // in key or value would be read as a format reference.
        general = std::regex_replace(general, line, key + "=" + value);
    }
    folder.write("GeneralMeta.dat", general);
    startGame();
    ASSERT_FALSE(game->scriptFinished());
    if (devTools) {
        // Key 113 is F2. The flag is checked after two frames, so a start without the developer
        // mode is reported here and not as a later time-out.
        game->tapKey(113);
        game->runFrames(2);
        ASSERT_TRUE(rs::process().devToolsEnabled);
    }
}

void RobberyTest::buildStation(std::int32_t spot) {
    // The spot must be one the look-up knows, as its result is dereferenced straight away.
    const Position stand = rs::findGoldStandLocation(spot)->standPosition;
    // At heading 0 forward is +y (see stepForward), so the player stands 1.5 m short of the stand
    // and faces it.
    sim::entities(*game).placePlayer(Position{stand.x, stand.y - 1.5f, stand.z}, 0.0f);
    // Counted before the event is sent: with one station already logged the wait needs a second
    // line, and the old one cannot end it early.
    const int built = logCount("GoldStandInterface: station creation successfully");
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                            sim::joaat("RILLSTONE_CREATE_STATION"),
                                            static_cast<std::uint32_t>(spot));
    ASSERT_TRUE(game->runUntil(
        [&] { return logCount("GoldStandInterface: station creation successfully") > built; }, 20000));
    game->runFrames(1);
}

void RobberyTest::removeStation() {
    // F3 of the developer mode, on the script fibre like every host call.
    ASSERT_TRUE(rs::process().devToolsEnabled);
    game->tapKey(114);
    // A prop set of 0 means that no station stands.
    ASSERT_TRUE(game->runUntil([&] { return rs::processObjects().station->propset() == 0; }, 2000));
}

// Both amounts are set, not added to what the player has.
void RobberyTest::givePlayer(std::int32_t cents, std::int32_t count) {
    auto& inventory = game->state<sim::InventoryState>();
    inventory.cashCents = cents;
    inventory.items[sim::InventoryState::playerInventory][sim::joaat("provision_gold_nugget")] = count;
}

std::int32_t RobberyTest::cash() {
    return game->state<sim::InventoryState>().cashCents;
}

std::int32_t RobberyTest::nuggets() {
    return game->state<sim::InventoryState>().playerCount(sim::joaat("provision_gold_nugget"));
}

// Searches only the objects of the station's own prop set, so a pan elsewhere in the world is not
// taken for it. Returns 0 when there is none.
std::int32_t RobberyTest::stationPan() {
    const auto pans = sim::entities(*game).propsetObjects(rs::processObjects().station->propset(),
                                                          sim::joaat("p_cs_miningpan01x"));
    return pans.empty() ? 0 : pans.front();
}

void RobberyTest::holdPan() {
    const std::int32_t pan = stationPan();
    ASSERT_NE(pan, 0);
    sim::EntityState& world = sim::entities(*game);
    world.attach(pan, world.playerHandle, Position{0.0f, 0.3f, 1.0f});
}

// Does nothing when the station has no pan.
void RobberyTest::putPanDown() {
    if (const std::int32_t pan = stationPan()) sim::entities(*game).detach(pan);
}

// The number goes behind those already queued, so call this before the plug-in draws its delay and
// with no other draw left waiting.
void RobberyTest::nextDelayMinutes(std::int32_t minutes) {
    game->state<sim::CoreState>().scriptedRandom.push_back(minutes);
}

void RobberyTest::startRobberyNow() {
    game->tapKey(90);
    ASSERT_TRUE(runUntilState(State::Approaching, 5000));
}

rs::RobberyInteraction& RobberyTest::robbery() {
    return *rs::processObjects().robbery;
}

// The order matters: the pan exists only once the station is built, and the last frame lets the
// plug-in run once with the pan in hand.
void RobberyTest::readyWithPanInHand() {
    start(true);
    buildStation();
    givePlayer(5000, 1);
    holdPan();
    game->runFrames(1);
}

// Expects the pan in hand. It is put down only after the robbers have asked for it, since that is
// what moves the robbery on from WaitingForPanDown to WaitingForSurrender.
void RobberyTest::holdUp() {
    startRobberyNow();
    ASSERT_TRUE(runUntilState(State::WaitingForPanDown, 30000));
    putPanDown();
    ASSERT_TRUE(runUntilState(State::WaitingForSurrender, 10000));
}

// The idle state alone does not end the wait: the list of robbers must be empty as well.
bool RobberyTest::runUntilIdleAgain(std::uint32_t maxMs) {
    return game->runUntil([&] { return state() == State::Idle && robbery().robbers().empty(); }, maxMs);
}

bool RobberyTest::runUntilState(State wanted, std::uint32_t maxMs) {
    return game->runUntil([&] { return robbery().state() == wanted; }, maxMs);
}

// Judges the last frame's prompts; a label that was not there counts as not on screen, and so does
// a prompt that is shown but disabled.
bool RobberyTest::promptOnScreen(const std::string& label) {
    const auto* shown = game->state<sim::Prompts>().lastFrame().prompt(label);
    return shown != nullptr && shown->onScreen && shown->enabled;
}

// Returns without waiting for the robbery to react, so the caller waits for the state it expects.
void RobberyTest::surrender() {
    ASSERT_TRUE(game->runUntil([&] { return promptOnScreen("Surrender"); }, 10000));
    game->runFrames(1);
    game->state<sim::Input>().hold("INPUT_CONTEXT_B", 200);
}

// Returns false for an unknown ped, otherwise whether the looting succeeded.
bool RobberyTest::strikeDownAndLoot(std::int32_t ped) {
    sim::EntityState& world = sim::entities(*game);
    const sim::Entity* e = world.find(ped);
    if (e == nullptr) return false;
    const Position at = world.positionOf(*e);
    world.placePlayer(Position{at.x + 1.0f, at.y, at.z}, 270.0f);
    const std::int32_t health = sim::peds(*game).mind(ped).health;
    // The blow leaves 20 health: a ped at 100 takes 80. One already at or below the wounded level
    // is not hit again.
    if (health > sim::peds(*game).woundedHealth) sim::playerHitPed(*game, ped, health - 20);
    return sim::playerLootPed(*game, ped);
}

// The dead are skipped. To wound, a robber at 100 takes 80 and one already at 20 takes 0; to kill,
// the damage is all the health left.
void RobberyTest::strikeDownRobbers(bool kill) {
    for (const std::int32_t ped : robbery().robbers()) {
        const std::int32_t health = sim::peds(*game).mind(ped).health;
        if (health > 0) sim::playerHitPed(*game, ped, kill ? health : health - 20);
    }
}

void RobberyTest::drawWeapon() {
    sim::playerDrawWeapon(*game, revolver);
}

// Headings are degrees turning from +y towards -x: at heading 90, 2 metres change x by -2 and
// leave y as it was. Height and heading are kept.
void RobberyTest::stepForward(float metres) {
    sim::EntityState& world = sim::entities(*game);
    sim::Entity& p = world.player();
    const double h = p.heading * 0.017453292519943295;
    world.placePlayer(Position{p.position.x - static_cast<float>(std::sin(h)) * metres,
                               p.position.y + static_cast<float>(std::cos(h)) * metres, p.position.z},
                      p.heading);
}

std::vector<std::string> RobberyTest::feedSeen() {
    std::vector<std::string> out;
    for (const auto& n : game->state<sim::InventoryState>().feed)
        out.push_back(n.describe());
    return out;
}

std::vector<std::string> RobberyTest::linesSpokenBy(std::int32_t ped) {
    std::vector<std::string> out;
    for (const auto& line : sim::entities(*game).lines)
        if (line.ped == ped) out.push_back(line.line);
    return out;
}

// Each prefix must stand at the very start of a message, so one that only mentions it further on
// is left out.
std::vector<std::string> RobberyTest::robberyLog() {
    std::vector<std::string> out;
    for (const std::string& m : folder.logMessages())
        if (m.rfind("RobberyInteraction: ", 0) == 0 || m.rfind("RobPlayerTask: ", 0) == 0) out.push_back(m);
    return out;
}

int RobberyTest::releasedPeds() {
    return sim::peds(*game).releasedPeds;
}

int RobberyTest::liveGroups() {
    return sim::peds(*game).liveGroups();
}

std::int32_t RobberyTest::player() {
    return sim::entities(*game).playerHandle;
}

} // namespace testing_support
