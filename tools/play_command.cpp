// A prospecting session in the simulated game, played by a scripted player.
#include "activity/rewards_generator.h"
#include "core/process.h"
#include "core/script_main.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"
#include "sim/scenario_driver.h"
#include "tools/commands.h"
#include "tools/scenario_play.h"
#include "tools/scratch_folder.h"
#include "tools/session_report.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

struct Options {
    std::string data = tool::defaultDataFolder();
    bool quiet = false;
    bool trace = false;
    // Scenarios, seed, length and the log's copy (tools/scenario_play.h).
    tool::ScenarioPlay scenario;
};

bool logContains(const tool::ScratchFolder& folder, const char* text) {
    return folder.log().find(text) != std::string::npos;
}

void say(const Options& o, const char* text) {
    if (!o.quiet) std::printf("\n== %s\n", text);
}

// The activity's own script events, as its interactions post them once the player completes
// their prompts.
void postActivityEvent(sim::Game& game, const char* name, std::uint32_t value) {
    game.state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"), sim::joaat(name), value);
}

} // namespace

int tool::playCommand(const Args& args) {
    Options o;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--quiet")
            o.quiet = true;
        else if (args[k] == "--trace")
            o.trace = true;
        else if (args[k] == "--data" && k + 1 < args.size())
            o.data = args[++k];
        else if (const int used = tool::parseScenarioOption(args, k, o.scenario); used != 0) {
            if (used < 0) return 2;
        } else {
            std::fprintf(stderr, "rillstone play: unknown option '%s'\n", args[k].c_str());
            return 2;
        }
    }
    if (!std::filesystem::is_directory(o.data)) {
        std::fprintf(stderr, "rillstone play: no data folder at %s\n", o.data.c_str());
        return 2;
    }

    if (o.scenario.frames != 0 && o.scenario.scenarioFile.empty()) {
        std::fputs("rillstone play: --frames sets a scenario's length; give --scenario FILE\n", stderr);
        return 2;
    }
    if (!o.scenario.scenarioFile.empty()) {
        o.scenario.dataFolder = o.data;
        o.scenario.quiet = o.quiet;
        o.scenario.trace = o.trace;
        return tool::playScenario(o.scenario);
    }

    ScratchFolder folder(o.data);
    const tool::LogCopyAtExit logCopy(folder, o.scenario.logCopy);
    sim::GameOptions options;
    options.echoTrace = o.trace;
    sim::Game game(options);
    if (o.scenario.seed) simSeedRandom(*o.scenario.seed);
    auto& world = game.state<sim::EntityState>();
    // Spot 10, north of Valentine: the player walks up to the stand.
    world.placePlayerOnGround(-58.5f, 1574.6f, 90.0f);

    game.attach(rs::libraryEntry);
    const bool started = game.runUntil(
        [&] { return game.scriptFinished() || logContains(folder, "initialization completed, took: "); },
        30000);
    if (!started || game.scriptFinished()) {
        std::printf("%s%s", folder.log().c_str(), sessionReport(game).c_str());
        std::fputs("rillstone play: start-up failed\n", stderr);
        return 1;
    }
    game.runFor(1000);
    say(o, "the map after start-up");
    if (!o.quiet) std::fputs(blipReport(game).c_str(), stdout);

    // Setting up a station at spot 10.
    postActivityEvent(game, "RILLSTONE_CREATE_STATION", 10);
    game.runUntil([&] { return logContains(folder, "GoldStandInterface: station creation successfully"); },
                  15000);
    game.runFor(500);
    say(o, "the map with a station standing");
    if (!o.quiet) std::fputs(blipReport(game).c_str(), stdout);

    // Three pan batches, each ending with the find drawn in advance.
    for (int batch = 0; batch < 3; ++batch) {
        game.runFor(8000);
        postActivityEvent(game, "RILLSTONE_REWARD_FOUND", rs::process().rewards->nextReward());
        game.runFor(1000);
    }

    // Walking away: beyond 250 m the station is cleaned up.
    world.placePlayerOnGround(-58.5f, 1874.6f, 0.0f);
    game.runFor(2000);
    say(o, "the map after walking away");
    if (!o.quiet) std::fputs(blipReport(game).c_str(), stdout);

    const bool abandoned = logContains(folder, "RillstoneManager: gold stand abandoned, cleaning up");
    if (!o.quiet) {
        say(o, "what the player saw");
        std::fputs(sessionReport(game).c_str(), stdout);
        say(o, "Rillstone/Log.log");
        std::fputs(folder.log().c_str(), stdout);
    }
    if (!game.violations().empty()) {
        std::fprintf(stderr, "rillstone play: %zu protocol violation(s)\n", game.violations().size());
        return 1;
    }
    if (!abandoned) {
        std::fputs("rillstone play: the session did not run to its end\n", stderr);
        return 1;
    }
    std::printf("session played: %u frames, %u ms of game time\n", game.frameNumber(),
                game.frameNumber() * game.frameMs());
    return 0;
}
