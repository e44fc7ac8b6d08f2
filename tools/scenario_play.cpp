/*
 * Plays one scenario file in a simulated game and turns the outcome into an exit status, with the
 * option parsing beside it. The file is loaded while the current directory is still the caller's;
 * then the scratch folder takes over, the game is made and the plug-in's entry is attached before
 * the runner plays the steps. What was seen and logged is collected before the function returns,
 * since returning destroys both game and folder.
 */
#include "tools/scenario_play.h"

#include "plugin/script_main.h"
#include "sim/autopilot_driver.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"
#include "sim/scenario_runner.h"
#include "tools/scratch_folder.h"
#include "tools/world_spots.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tool {

namespace {

// The driver's one game, made for the scenario and gone after it.
struct DriverGame {
    DriverGame(bool trace) : made(simCreateGame(0, trace ? 1 : 0) != 0) {}
    ~DriverGame() {
        if (made) simDestroyGame();
    }
    DriverGame(const DriverGame&) = delete;
    DriverGame& operator=(const DriverGame&) = delete;
    const bool made;
};

bool parseWhole(const std::string& text, std::uint64_t& out) {
    // At most 19 digits are taken: the largest such number, 9999999999999999999, is still below
    // 2^64, so the sum below cannot wrap. A 20-digit number is refused even when leading zeros
    // make it small.
    if (text.empty() || text.size() > 19) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

} // namespace

int parseScenarioOption(const Args& args, std::size_t& k, ScenarioPlay& play) {
    const std::string& option = args[k];
    if (option != "--scenario" && option != "--seed" && option != "--frames" && option != "--log") return 0;
    if (k + 1 >= args.size()) {
        std::fprintf(stderr, "rillstone play: %s needs its value\n", option.c_str());
        return -1;
    }
    const std::string& value = args[++k];
    // Stays 0 for the two path options. --frames takes 1 to 100000000, which fits its 32 bits; 0
    // is refused because ScenarioPlay uses it for no limit, whereas --seed 0 is a real seed.
    std::uint64_t n = 0;
    if (option == "--scenario") {
        play.scenarioFile = value; // read before the session moves into its scratch folder
    } else if (option == "--log") {
        play.logCopy = std::filesystem::absolute(value).string();
    } else if (!parseWhole(value, n) || (option == "--frames" && (n == 0 || n > 100000000))) {
        std::fprintf(stderr, "rillstone play: bad %s value '%s'\n", option.c_str(), value.c_str());
        return -1;
    } else if (option == "--seed") {
        play.seed = n;
    } else {
        play.frames = static_cast<std::uint32_t>(n);
    }
    return 1;
}

bool copyLog(const std::string& log, const std::string& path) {
    if (path.empty()) return true;
    std::ofstream out(path, std::ios::binary);
    out << log;
    // The flush pushes out buffered text, so this one test catches a failed open as well as a
    // failed write.
    if (out.flush()) return true;
    std::fprintf(stderr, "rillstone play: cannot write the log to %s\n", path.c_str());
    return false;
}

int playScenario(const ScenarioPlay& play) {
    sim::Scenario scenario;
    const std::vector<std::string> problems = sim::loadScenario(play.scenarioFile, scenario);
    for (const std::string& p : problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) return 2;

    // Declared before the game so that it is destroyed after it: the game ends while its folder is
    // still in place.
    ScratchFolder folder(play.dataFolder);
    DriverGame driver(play.trace);
    if (!driver.made) {
        std::fputs("rillstone play: the simulated game could not be made\n", stderr);
        return 2;
    }
    if (play.seed) simSeedRandom(*play.seed);
    placeFolderSpots(*sim::Game::current());
    sim::Game::current()->attach(rs::libraryEntry);

    sim::ScenarioRunOptions options;
    options.frameLimit = play.frames;
    if (!play.quiet)
        options.playing = [&](std::uint32_t elapsedMs, const sim::ScenarioStep& step) {
            std::printf("%4u:%02u.%03u  %s:%d  %s\n", elapsedMs / 60000, (elapsedMs / 1000) % 60,
                        elapsedMs % 1000, scenario.file.c_str(), step.line, step.source.c_str());
        };
    const sim::ScenarioOutcome outcome = sim::runScenario(scenario, options);

    if (!play.quiet) {
        std::puts("\n== what the player saw");
        for (int k = 0; k < simSeenLineCount(); ++k)
            std::puts(simSeenLine(k));
    }
    // Copied before the outcome is looked at, so a failed scenario leaves its log too; a failed
    // copy turns a passed scenario's status into 1.
    const bool logWritten = copyLog(folder.log(), play.logCopy);
    if (!outcome.passed) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
        return 1;
    }
    std::printf("scenario passed: %zu steps, %u frames, %u ms of game time\n", scenario.steps.size(),
                outcome.frames, outcome.elapsedMs);
    return logWritten ? 0 : 1;
}

} // namespace tool
