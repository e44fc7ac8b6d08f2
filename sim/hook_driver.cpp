/*
 * Turns flat C calls into actions on one simulated game held in this module. simCreateGame has to
 * succeed first: without a game the other calls do nothing or answer 0 or null, except
 * simHashName, which needs none, and simPlayerPosition, which writes a default position. Between
 * calls that run frames, a driver changes world, inventory and ped state directly and reads back
 * what the script did. Text is returned as pointers into storage kept here or in the game, so a
 * caller copies what it wants to keep.
 */
#include "sim/hook_driver.h"

#include "sim/core_state.h"
#include "sim/decorators.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/ped_state.h"
#include "sim/screen_state.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The driver's game: the one the hook functions answer to while it exists.
std::unique_ptr<sim::Game>& driverGame() {
    static std::unique_ptr<sim::Game> game;
    return game;
}

sim::Game* game() {
    return driverGame().get();
}

// Text handed out by simShown.
std::string& shownText() {
    static std::string text;
    return text;
}

} // namespace

int simCreateGame(std::uint32_t frameMs, int echoTrace) {
    // Tests for any current game, not just the one held here, so a game made elsewhere in the
    // module also makes this answer 0.
    if (sim::Game::current() != nullptr) return 0;
    sim::GameOptions options;
    // 0 keeps the GameOptions default of 20 ms; 50 gives frames of 50 ms.
    if (frameMs != 0) options.frameMs = frameMs;
    options.echoTrace = echoTrace != 0;
    driverGame() = std::make_unique<sim::Game>(options);
    return 1;
}

// Pointers from simViolation die with the game; text from simShown sits in a static string and
// outlives it.
void simDestroyGame() {
    driverGame().reset();
}

void simRunFrames(int count) {
    if (game()) game()->runFrames(count);
}

void simRunFor(std::uint32_t ms) {
    if (game()) game()->runFor(ms);
}

std::uint32_t simClockMs() {
    return game() ? game()->clockMs() : 0;
}

std::uint32_t simFrameNumber() {
    return game() ? game()->frameNumber() : 0;
}

void simKeyDown(std::uint32_t vk) {
    if (game()) game()->keyDown(vk);
}

void simKeyUp(std::uint32_t vk) {
    if (game()) game()->keyUp(vk);
}

void simTapKey(std::uint32_t vk) {
    if (game()) game()->tapKey(vk);
}

void simPlacePlayer(float x, float y, float z, float heading) {
    if (game()) sim::entities(*game()).placePlayer(Position{x, y, z}, heading);
}

void simPlacePlayerOnGround(float x, float y, float heading) {
    if (game()) sim::entities(*game()).placePlayerOnGround(x, y, heading);
}

void simPlayerPosition(float* xyz) {
    if (xyz == nullptr) return;
    Position p;
    if (game()) {
        auto& world = sim::entities(*game());
        p = world.positionOf(world.player());
    }
    xyz[0] = p.x;
    xyz[1] = p.y;
    xyz[2] = p.z;
}

std::uint32_t simHashName(const char* name) {
    return name ? sim::joaat(name) : 0;
}

void simInjectEvent(std::uint32_t type, std::uint32_t first, std::uint32_t second) {
    if (game()) game()->state<sim::ScriptEvents>().inject(type, first, second);
}

int simShownCount(int kind) {
    if (!game()) return 0;
    switch (kind) {
    case simShownMessage:
        return static_cast<int>(game()->state<sim::Screen>().messages.size());
    case simShownHelp:
        return static_cast<int>(game()->state<sim::Screen>().helps.size());
    case simShownFeed:
        return static_cast<int>(game()->state<sim::InventoryState>().feed.size());
    default:
        return 0;
    }
}

const char* simShown(int kind, int index) {
    // The count is 0 without a game or for an unknown kind, so this one test rejects those too,
    // and the default branch below can only mean the feed.
    if (index < 0 || index >= simShownCount(kind)) return nullptr;
    const auto k = static_cast<std::size_t>(index);
    switch (kind) {
    case simShownMessage:
        shownText() = game()->state<sim::Screen>().messages[k].text;
        break;
    case simShownHelp:
        shownText() = game()->state<sim::Screen>().helps[k].text;
        break;
    default:
        shownText() = game()->state<sim::InventoryState>().feed[k].describe();
        break;
    }
    // One string serves all kinds, so a later successful call overwrites the text returned here.
    return shownText().c_str();
}

std::int32_t simPlayerItemCount(std::uint32_t itemHash) {
    return game() ? game()->state<sim::InventoryState>().playerCount(itemHash) : 0;
}

// Writes straight into the map, so no capacity applies and no ItemChange is recorded: with the
// default capacity of 99, a count of 150 is still stored as 150.
void simSetPlayerItemCount(std::uint32_t itemHash, std::int32_t count) {
    if (game())
        game()->state<sim::InventoryState>().items[sim::InventoryState::playerInventory][itemHash] = count;
}

std::int32_t simPlayerCashCents() {
    return game() ? game()->state<sim::InventoryState>().cashCents : 0;
}

// Replaces the balance without a CashChange or a notification; 1234 stands for $12.34.
void simSetPlayerCashCents(std::int32_t cents) {
    if (game()) game()->state<sim::InventoryState>().cashCents = cents;
}

namespace {
// Answers the first matching pan, or 0 when there is none. It dereferences the game unchecked, so
// callers test game() first.
std::int32_t stationPan() {
    sim::EntityState& world = sim::entities(*game());
    for (const auto& [handle, propset] : world.propsets) {
        if (propset.hash != sim::joaat("pg_goldpanner01x")) continue;
        const auto pans = world.propsetObjects(handle, sim::joaat("p_cs_miningpan01x"));
        // A propset without a pan is passed over, so a later one can still supply it.
        if (!pans.empty()) return pans.front();
    }
    return 0;
}
} // namespace

int simPlayerTakeStationPan() {
    if (!game()) return 0;
    const std::int32_t pan = stationPan();
    if (pan == 0) return 0;
    sim::EntityState& world = sim::entities(*game());
    world.attach(pan, world.playerHandle, Position{0.0f, 0.3f, 1.0f});
    return 1;
}

int simPlayerPutPanDown() {
    if (!game()) return 0;
    // The pan is looked up afresh, not remembered from the take, so it must still be listed among
    // its propset's objects while attached.
    const std::int32_t pan = stationPan();
    if (pan == 0) return 0;
    sim::entities(*game()).detach(pan);
    return 1;
}

void simPlayerDrawWeapon(std::uint32_t weaponHash) {
    if (game())
        sim::playerDrawWeapon(*game(),
                              weaponHash != 0 ? weaponHash : sim::joaat("WEAPON_REVOLVER_CATTLEMAN"));
}

void simPlayerHolster() {
    if (game()) sim::playerHolster(*game());
}

void simPlayerAim(int aiming, std::int32_t entity) {
    if (!game()) return;
    sim::PedWorld& w = sim::peds(*game());
    w.playerAiming = aiming != 0;
    // Stopping clears the entity as well, so a handle passed with aiming 0 is ignored.
    w.playerAimedAt = aiming != 0 ? entity : 0;
}

void simPlayerTarget(std::int32_t entity) {
    if (game()) sim::peds(*game()).playerTarget = entity;
}

void simSetCameraHeading(float degrees) {
    if (game()) sim::peds(*game()).cameraHeading = degrees;
}

std::int32_t simPlayerHitPed(std::int32_t ped, std::int32_t damage) {
    return game() ? sim::playerHitPed(*game(), ped, damage) : 0;
}

int simPlayerLootPed(std::int32_t ped) {
    return game() && sim::playerLootPed(*game(), ped) ? 1 : 0;
}

int simScriptPedCount() {
    return game() ? static_cast<int>(sim::scriptPeds(*game()).size()) : 0;
}

// The list is fetched anew on each call, so an index may mean another ped after frames have run;
// hold on to the handle instead.
std::int32_t simScriptPed(int index) {
    if (!game() || index < 0) return 0;
    const std::vector<std::int32_t> list = sim::scriptPeds(*game());
    return static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : 0;
}

int simPedPosition(std::int32_t ped, float* xyz) {
    if (!game() || xyz == nullptr) return 0;
    auto& world = sim::entities(*game());
    const sim::Entity* e = world.find(ped);
    // On 0 the caller's xyz is left untouched.
    if (e == nullptr) return 0;
    const Position p = world.positionOf(*e);
    xyz[0] = p.x;
    xyz[1] = p.y;
    xyz[2] = p.z;
    return 1;
}

std::int32_t simPedHealth(std::int32_t ped) {
    if (!game() || !sim::entities(*game()).exists(ped)) return 0;
    const sim::PedMind* m = sim::peds(*game()).findMind(ped);
    // An existing entity with no PedMind reports the health a fresh one starts with, so it doesn't
    // read as dead.
    return m != nullptr ? m->health : sim::PedMind{}.health;
}

std::int32_t simDecorator(std::int32_t entity, const char* name) {
    if (!game() || name == nullptr) return 0;
    // A stored 0 and a decorator never written answer alike.
    return sim::decoratorValue(*game(), entity, name).value_or(0);
}

int simReleasedPedCount() {
    return game() ? sim::peds(*game()).releasedPeds : 0;
}

int simLiveGroupCount() {
    return game() ? sim::peds(*game()).liveGroups() : 0;
}

int simScriptRegistered() {
    return game() && game()->scriptRegistered() ? 1 : 0;
}

int simScriptFinished() {
    return game() && game()->scriptFinished() ? 1 : 0;
}

int simViolationCount() {
    return game() ? static_cast<int>(game()->violations().size()) : 0;
}

const char* simViolation(int index) {
    if (!game() || index < 0 || index >= simViolationCount()) return nullptr;
    return game()->violations()[static_cast<std::size_t>(index)].c_str();
}

void simPrintTrace(int lastCount) {
    // A negative count would turn into a huge one in the cast to size_t, so it stops here.
    if (!game() || lastCount <= 0) return;
    std::fputs(game()->traceText(static_cast<std::size_t>(lastCount)).c_str(), stdout);
    std::fflush(stdout);
}
