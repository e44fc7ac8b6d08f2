/*
 * Runs one autopilot session in a scratch copy of the data folder and gathers what it left behind.
 * The autopilot acts once before each simulated frame until it is done, a limit is reached, the
 * script ends or a violation appears. The plug-in and the autopilot keep state outside the game
 * object, so sessions run one at a time, with the plug-in's process state reset around each.
 */
#include "tools/play_session.h"

#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/autopilot_driver.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/player_record.h"
#include "tools/scratch_folder.h"
#include "tools/world_spots.h"

namespace tool {

namespace {

// Searched for in the log to tell that start-up completed, so it must match the plug-in's wording.
constexpr const char* startedLine = "initialization completed, took: ";

SessionResult play(const SessionOptions& options) {
    SessionResult result;
    // Declared before the game so that it outlives it: the folder is there as long as the game
    // runs, and its log is read below.
    ScratchFolder folder(options.data);
    sim::GameOptions gameOptions;
    gameOptions.echoTrace = options.trace;
    sim::Game game(gameOptions);
    placeFolderSpots(game);
    game.state<sim::EntityState>().placePlayerOnGround(options.fromX, options.fromY, 0.0f);

    auto& inventory = game.state<sim::InventoryState>();
    inventory.cashCents = options.cashCents;
    if (options.nuggets != 0)
        inventory.items[sim::InventoryState::playerInventory][sim::joaat("provision_gold_nugget")] =
            options.nuggets;

    game.attach(rs::libraryEntry);
    simAutopilotStart(options.seed, options.refills, "Rillstone/Lang.dat");
    if (options.robbery != SessionOptions::Robbery::None)
        simAutopilotRobbery(options.robbery == SessionOptions::Robbery::Fight ? 1 : 0, 1);
    const std::uint32_t start = game.clockMs();
    bool playing = true;
    std::uint32_t doneAt = 0;
    while (game.violations().empty() && !game.scriptFinished() && game.clockMs() - start < options.maxMs) {
        // Plays on for afterMs once the autopilot is done: done at 95000 ms, it stops at 97000 by
        // default. maxMs still applies meanwhile.
        if (!playing && game.clockMs() - doneAt >= options.afterMs) break;
        // The step must stay left of &&, or it would no longer run after the end; playing on the
        // right keeps doneAt at the first finish.
        if (!simAutopilotStep() && playing) {
            playing = false;
            doneAt = game.clockMs();
        }
        game.runFrame();
    }
    simAutopilotStep(); // what the last frame showed

    result.log = folder.log();
    result.started = result.log.find(startedLine) != std::string::npos;
    // Stays false when time ran out, the script ended or a violation stopped the loop first.
    result.finished = !playing;
    result.violations = game.violations();
    for (int k = 0; k < simSeenLineCount(); ++k)
        result.seen += std::string(simSeenLine(k)) + '\n';
    const auto& world = game.state<sim::EntityState>();
    const auto& items = game.state<sim::InventoryState>().items;
    if (auto it = items.find(sim::InventoryState::playerInventory); it != items.end())
        for (const auto& [hash, count] : it->second)
            if (count != 0) result.inventory[world.names.describe(hash)] = count;
    for (const sim::PlayerRecord::Entry& e : game.state<sim::PlayerRecord>().entries)
        result.did.push_back(e.text);
    result.finds = simAutopilotFinds();
    result.holdUps = simAutopilotHoldUps();
    result.cashCents = inventory.cashCents;
    result.phase = simAutopilotPhase();
    result.frames = game.frameNumber();
    result.gameMs = game.clockMs() - start;
    return result;
}

} // namespace

// The second reset keeps this session's state from reaching whatever runs next in the process.
SessionResult playSession(const SessionOptions& options) {
    // A session of its own, also before or after another one in this process.
    rs::resetProcess();
    SessionResult result = play(options);
    rs::resetProcess();
    return result;
}

std::string inventoryText(const SessionResult& result) {
    std::string out;
    for (const auto& [name, count] : result.inventory)
        out += name + " " + std::to_string(count) + '\n';
    return out;
}

} // namespace tool
