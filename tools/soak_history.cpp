/*
 * Drops what the simulated game has piled up, so that a long run does not keep growing. Many lists
 * are emptied outright, while others are filtered to keep what is still live, such as unreleased
 * lists and prompts not deleted. Host strings are dropped only after prompts and blips have been
 * searched for the handles they use, and the watch is told at the very end.
 */
#include "tools/soak_history.h"

#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/ped_state.h"
#include "sim/player_record.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"
#include "sim/task_state.h"
#include "tools/soak_watch.h"

#include <algorithm>
#include <set>

namespace tool {

namespace {

// Host strings made this recently are kept whether or not anything refers to them: the frame
// being drawn may still use them.
constexpr std::uint64_t recentStrings = 4096;
constexpr std::size_t keptViews = 64;

void trimStrings(sim::Game& game) {
    sim::HostStrings& strings = game.state<sim::HostStrings>();
    std::set<std::uint64_t> used;
    for (const auto& [handle, p] : game.state<sim::Prompts>().prompts)
        if (!p.deleted) used.insert(p.labelString);
    for (const auto& [handle, b] : game.state<sim::MapState>().blips)
        used.insert(b.nameString);
    // A string can point to another through inner, so the chain behind each used handle is marked
    // as well: with 5 pointing to 3 and 3 to 1, using 5 keeps all three. The walk goes over a copy
    // because used grows inside the loop.
    for (const std::uint64_t handle : std::set<std::uint64_t>(used))
        for (auto it = strings.entries.find(handle); it != strings.entries.end() && it->second.inner != 0;
             it = strings.entries.find(it->second.inner))
            used.insert(it->second.inner);
    for (auto it = strings.entries.begin(); it != strings.entries.end();) {
        // With next at 10000, handle 5903 goes if unused, since 5903 + 4096 is 9999, while 5904
        // stays either way.
        if (it->first + recentStrings < strings.next && used.count(it->first) == 0)
            it = strings.entries.erase(it);
        else
            ++it;
    }
}

} // namespace

void SoakHistory::trim(sim::Game& game, SoakWatch& watch) {
    sim::EntityState& world = sim::entities(game);
    world.animations.clear();
    world.lines.clear();
    world.areaOperations.clear();
    for (auto it = world.lists.begin(); it != world.lists.end();)
        it = it->second.released ? world.lists.erase(it) : std::next(it);

    sim::TaskState& tasks = game.state<sim::TaskState>();
    tasks.deletedObjects.clear();
    // A released object stays listed for as long as the world still has it.
    std::erase_if(tasks.releasedObjects, [&](std::int32_t h) { return !world.exists(h); });

    sim::InventoryState& inventory = game.state<sim::InventoryState>();
    inventory.itemChanges.clear();
    inventory.cashChanges.clear();
    inventory.feed.clear();

    sim::Screen& screen = game.state<sim::Screen>();
    // Help messages stay: the autopilot reads them back from where it last looked.
    screen.messages.clear();

    sim::Prompts& prompts = game.state<sim::Prompts>();
    std::erase_if(prompts.prompts, [](const auto& entry) { return entry.second.deleted; });
    while (prompts.views.size() > keptViews)
        prompts.views.pop_front();

    game.state<sim::MapState>().removedScenarioPoints.clear();
    std::erase_if(game.state<sim::MapState>().blockingAreas, [](const auto& e) { return e.second.removed; });
    game.state<sim::PedWorld>().orders.clear();
    game.state<sim::PlayerRecord>().entries.clear();
    game.state<sim::Transitions>().made.clear();
    trimStrings(game);
    // Comes last, when the lists above already have their trimmed sizes.
    watch.historyTrimmed();
}

} // namespace tool
