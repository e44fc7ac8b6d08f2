/*
 * Carries out a scenario runner's requests on the game that is current at the moment of the call.
 * Each call looks the game up anew through game(); without one it does nothing, or returns an
 * empty text or 0.
 */
#include "sim/scenario_driver.h"

#include "sim/campfire.h"
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/map_state.h"
#include "sim/ped_state.h"
#include "sim/prompt_state.h"
#include "sim/seen_log.h"

#include <string>

namespace {

sim::Game* game() {
    return sim::Game::current();
}

// Keeps the text alive after simPromptsOnScreen returns a pointer into it; the next call of that
// function clears and refills the same buffer.
std::string& promptsText() {
    static std::string text;
    return text;
}

} // namespace

void simSeedRandom(std::uint64_t seed) {
    if (!game()) return;
    // Spread the seed's bits (splitmix64) so that small seeds differ from the first number on;
    // the generator must never start from 0, where it would stay.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    game()->state<sim::CoreState>().randomSeed = z != 0 ? z : 0x2545F4914F6CDD1Dull;
}

const char* simPromptsOnScreen() {
    std::string& text = promptsText();
    text.clear();
    if (!game()) return text.c_str();
    for (const auto& shown : game()->state<sim::Prompts>().lastFrame().prompts) {
        // The frame's list can also hold prompts that were not on screen; they are left out of the
        // text.
        if (!shown.onScreen) continue;
        if (!text.empty()) text += ", ";
        text += "\"" + shown.label + "\" (" + (shown.enabled ? "enabled" : "disabled") + ")";
    }
    return text.c_str();
}

void simSeenObserve() {
    if (game()) game()->state<sim::SeenLog>().observe(*game());
}

void simPlaceCampfire(float x, float y) {
    if (game()) sim::placeCampfire(*game(), x, y);
}

void simKnockDownPlayer(std::uint32_t ms) {
    if (game()) sim::playerKnockDown(*game(), ms);
}

std::int32_t simAddOtherScriptsBlockingArea(float x, float y, float z, float size) {
    if (!game()) return 0;
    sim::MapState& map = game()->state<sim::MapState>();
    sim::MapState::BlockingArea area;
    // The counter moves on with each area, so no two share a handle.
    area.handle = map.nextBlockingArea++;
    area.from = Position{x, y, z};
    // From 10, 20, 30 with size 2 the box reaches 12, 22, 32.
    area.to = Position{x + size, y + size, z + size};
    area.otherScript = true;
    map.blockingAreas.emplace(area.handle, area);
    return area.handle;
}
