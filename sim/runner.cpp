// Plays the plug-in in the stand-in script hook, as the game would: run from a game folder that
// holds runner.exe, ScriptHookRDR2.dll, Rillstone.asi and the Rillstone data folder.
//
//   runner.exe [game-ms] [--scenario NAME|FILE] [--at MS COMMAND]... [--tap KEY[@ms]]...
//              [--autopilot SEED] [--refills N] [--robbery surrender|fight] [--holds ITEM]...
//              [--frame-ms N] [--seed N]
//              [--trace N] [--echo]
//
// game-ms: game time to play (default 5000, or the scenario's length; with the autopilot, the most
// it gets to finish: default 30 minutes). Commands run between two
// script frames, once the game clock is MS past the start:
//   place X,Y,Z[,HEADING]    the player exactly there
//   ground X,Y[,HEADING]     the player stood on the terrain
//   event NAME VALUE         a script event of another script: the hash of NAME and VALUE (a
//                            number, or a name whose hash is sent)
//   tap KEY                  a key press and release (F1-F24, A-Z, 0-9 or a virtual-key code)
//   hold CONTROL MS          a control held down for MS ("INPUT_CONTEXT_B")
//   cash CENTS               the player's purse
//   item NAME COUNT          the player holds COUNT of the item, as from earlier play
//   pan take|down            the standing station's pan in the player's hand, or put down
//   loot N                   the player steps up to the script's Nth ped (0: the first still
//                            held), strikes it down and loots it
// --tap KEY@ms is short for --at ms tap KEY. --scenario station plays a station's life: the
// player at spot 10, its create event, a found gold nugget, then the player far away.
// --scenario robbery: a station at spot 10, $50.00 and a nugget, the developer mode (needs
// "DevTools" 1), the pan in hand and Z; the player puts the pan down, surrenders, and loots the
// leader as he makes off. Any other --scenario names a scenario file (sim/scenario_file.h) to
// play instead of the commands and game-ms, for as long as it takes, listing what the player saw
// ("runner: seen: ..."); a failed expectation is reported as FILE:LINE: ... with exit code 1.
// --seed: the game's random numbers start from this seed.
// --autopilot: a player who plays the activity (sim/autopilot.h) with that seed, fetching water
// again --refills times, with the texts of Rillstone/Lang.dat; the run ends 2 s of game time after
// the player is done, and the runner lists what the player saw ("runner: seen: mm:ss.cc ...").
// --robbery: the autopilot calls the bandits with the developer keys (needs "DevTools" 1) and
// surrenders or fights.
// --holds: report at the end how many of that item the player holds.
// --trace: host calls to print at the end. --echo: print every host call as it happens.
// The run ends early once the script has finished. At the end the runner lists what the player
// was shown. Exit code: 0 clean run, 1 protocol violations, 2 the game could not be set up.
#include "sim/activity_driver.h"
#include "sim/autopilot_driver.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"
#include "sim/scenario_runner.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command {
    enum class Kind { Place, Ground, Event, Tap, Hold, Cash, Item, Pan, Loot };
    std::uint32_t atMs = 0;
    Kind kind = Kind::Tap;
    float values[4] = {};
    std::uint32_t vk = 0;
    std::uint32_t eventName = 0;
    std::uint32_t eventValue = 0;
    std::string control; // hold
    std::string text;    // as written, for the runner's own report
};

struct Options {
    std::uint32_t gameMs = 0; // 0: not given
    std::uint32_t frameMs = 0;
    int traceLines = 0;
    bool echo = false;
    std::vector<Command> commands;
    std::vector<std::string> heldItems;
    std::string scenarioFile;
    bool seeded = false;
    std::uint32_t seed = 0; // the game's random numbers
    bool autopilot = false;
    std::uint32_t autopilotSeed = 0;
    std::uint32_t refills = 0;
    int robbery = -1; // the autopilot's choice: 0 surrender, 1 fight; -1 no bandits called
};

// Game time played on once the autopilot is done, as the native session does.
constexpr std::uint32_t afterAutopilotMs = 2000;
constexpr std::uint32_t autopilotMs = 30u * 60u * 1000u;

// The station scenario in the runner's own command syntax.
const char* const stationScenario[] = {
    "--at",
    "2000",
    "place",
    "-56.5,1574.6,113",
    "--at",
    "3000",
    "event",
    "RILLSTONE_CREATE_STATION",
    "10",
    "--at",
    "12000",
    "event",
    "RILLSTONE_REWARD_FOUND",
    "provision_gold_nugget",
    "--at",
    "15000",
    "place",
    "0,0,0",
};
constexpr std::uint32_t stationScenarioMs = 17000;

const char* const robberyScenario[] = {
    "--at",
    "2000",
    "place",
    "-56.5,1574.6,113",
    "--at",
    "2500",
    "cash",
    "5000",
    "--at",
    "3000",
    "event",
    "RILLSTONE_CREATE_STATION",
    "10",
    "--at",
    "12000",
    "event",
    "RILLSTONE_REWARD_FOUND",
    "provision_gold_nugget",
    "--at",
    "13000",
    "tap",
    "F2",
    "--at",
    "14000",
    "pan",
    "take",
    "--at",
    "14500",
    "tap",
    "Z",
    "--at",
    "20000",
    "pan",
    "down",
    "--at",
    "26000",
    "hold",
    "INPUT_CONTEXT_B",
    "300",
    "--at",
    "32000",
    "loot",
    "0",
};
constexpr std::uint32_t robberyScenarioMs = 35000;

bool parseNumber(const std::string& text, std::uint32_t& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = static_cast<std::uint32_t>(std::stoul(text));
    return true;
}

// A 32-bit value: decimal (negative ones wrap as the host's hashes do) or 0x hexadecimal.
bool parseValue(const std::string& text, std::uint32_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const long long v = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    if (end == nullptr || *end != '\0' || v < -2147483648LL || v > 4294967295LL) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

bool parseFloats(const std::string& text, float* out, int least, int most, int& count) {
    count = 0;
    std::size_t from = 0;
    while (count < most) {
        const std::size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        if (part.empty() || end == nullptr || *end != '\0') return false;
        out[count++] = v;
        if (comma == std::string::npos) return count >= least;
        from = comma + 1;
    }
    return false;
}

bool parseKey(std::string name, std::uint32_t& vk) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::uint32_t n = 0;
    if (name.size() >= 2 && name[0] == 'F' && parseNumber(name.substr(1), n) && n >= 1 && n <= 24) {
        vk = VK_F1 + n - 1;
        return true;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        vk = static_cast<unsigned char>(name[0]);
        return true;
    }
    return parseNumber(name, vk) && vk > 0 && vk < 256;
}

// Reads one command's words from args[k...]; k ends on its last word. Empty on success,
// otherwise the problem.
std::string parseCommand(const std::vector<std::string>& args, std::size_t& k, Command& command) {
    const auto word = [&]() -> const std::string* { return k + 1 < args.size() ? &args[++k] : nullptr; };
    const std::string* name = word();
    if (name == nullptr) return "--at without a command";
    command.text = *name;
    const std::string* value = word();
    if (value == nullptr) return "command " + *name + " without its value";
    command.text += " " + *value;
    int count = 0;
    if (*name == "place") {
        command.kind = Command::Kind::Place;
        if (!parseFloats(*value, command.values, 3, 4, count)) return "bad place position " + *value;
    } else if (*name == "ground") {
        command.kind = Command::Kind::Ground;
        if (!parseFloats(*value, command.values, 2, 3, count)) return "bad ground position " + *value;
    } else if (*name == "tap") {
        command.kind = Command::Kind::Tap;
        if (!parseKey(*value, command.vk)) return "bad key " + *value;
    } else if (*name == "cash") {
        command.kind = Command::Kind::Cash;
        if (!parseValue(*value, command.eventValue)) return "bad cash " + *value;
    } else if (*name == "item") {
        command.kind = Command::Kind::Item;
        command.eventName = simHashName(value->c_str());
        const std::string* many = word();
        if (many == nullptr || !parseNumber(*many, command.eventValue))
            return "item " + *value + " without its count";
        command.text += " " + *many;
    } else if (*name == "pan") {
        command.kind = Command::Kind::Pan;
        if (*value != "take" && *value != "down") return "bad pan " + *value;
        command.eventValue = *value == "take" ? 1 : 0;
    } else if (*name == "loot") {
        command.kind = Command::Kind::Loot;
        if (!parseNumber(*value, command.eventValue)) return "bad loot index " + *value;
    } else if (*name == "hold") {
        command.kind = Command::Kind::Hold;
        command.control = *value;
        const std::string* ms = word();
        if (ms == nullptr || !parseNumber(*ms, command.eventValue))
            return "hold " + *value + " without its ms";
        command.text += " " + *ms;
    } else if (*name == "event") {
        command.kind = Command::Kind::Event;
        const std::string* data = word();
        if (data == nullptr) return "event " + *value + " without its value";
        command.text += " " + *data;
        command.eventName = simHashName(value->c_str());
        if (!parseValue(*data, command.eventValue)) command.eventValue = simHashName(data->c_str());
    } else {
        return "unknown command " + *name;
    }
    return {};
}

int usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "runner: %s\nusage: runner.exe [game-ms] [--scenario station|robbery|FILE] [--at MS COMMAND]... "
        "[--tap KEY[@ms]]... [--autopilot SEED] [--refills N] [--robbery surrender|fight] [--holds ITEM]... "
        "[--frame-ms N] "
        "[--seed N] [--trace N] [--echo]\n",
        problem.c_str());
    return 2;
}

// Empty on success, otherwise the problem.
std::string parseArguments(const std::vector<std::string>& args, Options& options) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const bool hasValue = k + 1 < args.size();
        std::uint32_t n = 0;
        if (arg == "--at" && hasValue) {
            Command command;
            if (!parseNumber(args[++k], command.atMs)) return "bad --at time " + args[k];
            const std::string problem = parseCommand(args, k, command);
            if (!problem.empty()) return problem;
            options.commands.push_back(command);
        } else if (arg == "--tap" && hasValue) {
            const std::string text = args[++k];
            const auto at = text.find('@');
            std::vector<std::string> words{"--at", at == std::string::npos ? "0" : text.substr(at + 1), "tap",
                                           text.substr(0, at)};
            const std::string problem = parseArguments(words, options);
            if (!problem.empty()) return "bad --tap value " + text;
        } else if (arg == "--scenario" && hasValue && args[k + 1] != "station" && args[k + 1] != "robbery") {
            options.scenarioFile = args[++k];
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(args[++k], options.seed)) return "bad --seed";
            options.seeded = true;
        } else if (arg == "--scenario" && hasValue) {
            const std::string scenario = args[++k];
            std::vector<std::string> words;
            std::uint32_t length = 0;
            if (scenario == "station") {
                words.assign(std::begin(stationScenario), std::end(stationScenario));
                length = stationScenarioMs;
            } else {
                words.assign(std::begin(robberyScenario), std::end(robberyScenario));
                length = robberyScenarioMs;
            }
            const std::string problem = parseArguments(words, options);
            if (!problem.empty()) return problem;
            if (options.gameMs == 0) options.gameMs = length;
        } else if (arg == "--autopilot" && hasValue) {
            if (!parseValue(args[++k], options.autopilotSeed)) return "bad --autopilot seed " + args[k];
            options.autopilot = true;
        } else if (arg == "--refills" && hasValue) {
            if (!parseNumber(args[++k], options.refills) || options.refills > 100) return "bad --refills";
        } else if (arg == "--robbery" && hasValue) {
            const std::string choice = args[++k];
            if (choice != "surrender" && choice != "fight") return "bad --robbery " + choice;
            options.robbery = choice == "fight" ? 1 : 0;
        } else if (arg == "--holds" && hasValue) {
            options.heldItems.push_back(args[++k]);
        } else if (arg == "--frame-ms" && hasValue) {
            if (!parseNumber(args[++k], options.frameMs) || options.frameMs == 0) return "bad --frame-ms";
        } else if (arg == "--trace" && hasValue) {
            if (!parseNumber(args[++k], n)) return "bad --trace";
            options.traceLines = static_cast<int>(n);
        } else if (arg == "--echo") {
            options.echo = true;
        } else if (parseNumber(arg, n) && n > 0) {
            options.gameMs = n;
        } else {
            return "unknown argument " + arg;
        }
    }
    return {};
}

// Beside the ped, a blow that leaves it down but alive, then its pockets.
void lootPed(int index) {
    const std::int32_t ped = simScriptPed(index);
    float at[3];
    if (ped == 0 || !simPedPosition(ped, at)) {
        std::printf("runner: no script ped %d\n", index);
        return;
    }
    simPlacePlayer(at[0] + 1.0f, at[1], at[2], 270.0f);
    const std::int32_t health = simPedHealth(ped);
    if (health > 20) simPlayerHitPed(ped, health - 20);
    std::printf("runner: looted ped %d: %s\n", index, simPlayerLootPed(ped) ? "yes" : "no");
}

void play(const Command& command, std::uint32_t elapsedMs) {
    std::printf("runner: %u ms: %s\n", elapsedMs, command.text.c_str());
    const float* v = command.values;
    switch (command.kind) {
    case Command::Kind::Place:
        simPlacePlayer(v[0], v[1], v[2], v[3]);
        break;
    case Command::Kind::Ground: {
        simPlacePlayerOnGround(v[0], v[1], v[2]);
        float p[3];
        simPlayerPosition(p);
        std::printf("runner: player stands at %g,%g,%g\n", p[0], p[1], p[2]);
        break;
    }
    case Command::Kind::Event:
        simInjectEvent(simHashName("EVENT_NETWORK_SCRIPT_EVENT"), command.eventName, command.eventValue);
        break;
    case Command::Kind::Tap:
        simTapKey(command.vk);
        break;
    case Command::Kind::Hold:
        simHoldControl(command.control.c_str(), command.eventValue);
        break;
    case Command::Kind::Cash:
        simSetPlayerCashCents(static_cast<std::int32_t>(command.eventValue));
        break;
    case Command::Kind::Item:
        simSetPlayerItemCount(command.eventName, static_cast<std::int32_t>(command.eventValue));
        break;
    case Command::Kind::Pan:
        if (!(command.eventValue != 0 ? simPlayerTakeStationPan() : simPlayerPutPanDown()))
            std::printf("runner: no station pan\n");
        break;
    case Command::Kind::Loot:
        lootPed(static_cast<int>(command.eventValue));
        break;
    }
    std::fflush(stdout);
}

void reportShown() {
    const struct {
        int kind;
        const char* name;
    } kinds[] = {{simShownMessage, "message"}, {simShownHelp, "help"}, {simShownFeed, "feed"}};
    for (const auto& k : kinds)
        for (int i = 0; i < simShownCount(k.kind); ++i)
            std::printf("runner: %s: %s\n", k.name, simShown(k.kind, i));
}

int reportViolations() {
    const int count = simViolationCount();
    std::printf("runner: protocol violations: %d\n", count);
    for (int k = 0; k < count; ++k)
        std::printf("runner: violation: %s\n", simViolation(k));
    return count;
}

// Plays the scenario file; false when it failed (reported) or could not be read.
bool playScenarioFile(const sim::Scenario& scenario) {
    sim::ScenarioRunOptions run;
    run.playing = [](std::uint32_t elapsedMs, const sim::ScenarioStep& step) {
        std::printf("runner: %u ms: line %d: %s\n", elapsedMs, step.line, step.source.c_str());
        std::fflush(stdout);
    };
    const sim::ScenarioOutcome outcome = sim::runScenario(scenario, run);
    for (int k = 0; k < simSeenLineCount(); ++k)
        std::printf("runner: seen: %s\n", simSeenLine(k));
    if (outcome.passed) {
        std::printf("runner: scenario passed\n");
        return true;
    }
    std::printf("runner: scenario failed: %s\n", outcome.message.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string problem = parseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!problem.empty()) return usage(problem);
    sim::Scenario scenario;
    if (!options.scenarioFile.empty()) {
        if (!options.commands.empty()) return usage("a scenario file plays without --at or --tap commands");
        const std::vector<std::string> problems = sim::loadScenario(options.scenarioFile, scenario);
        for (const std::string& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        if (!problems.empty()) return 2;
    }
    if (options.gameMs == 0) options.gameMs = options.autopilot ? autopilotMs : 5000;
    std::stable_sort(options.commands.begin(), options.commands.end(),
                     [](const Command& a, const Command& b) { return a.atMs < b.atMs; });

    if (!simCreateGame(options.frameMs, options.echo ? 1 : 0)) return usage("the game could not be created");
    // Loading the plug-in runs its entry, which registers the script and the keyboard callback.
    HMODULE plugin = LoadLibraryA("Rillstone.asi");
    if (plugin == nullptr) {
        std::fprintf(stderr, "runner: Rillstone.asi could not be loaded (error %lu)\n", GetLastError());
        simDestroyGame();
        return 2;
    }
    if (!simScriptRegistered()) {
        std::fprintf(stderr, "runner: Rillstone.asi registered no script\n");
        FreeLibrary(plugin);
        simDestroyGame();
        return 2;
    }

    if (options.seeded) simSeedRandom(options.seed);
    if (options.autopilot) {
        simAutopilotStart(options.autopilotSeed, static_cast<int>(options.refills), "Rillstone/Lang.dat");
        if (options.robbery >= 0) simAutopilotRobbery(options.robbery, 1);
    }
    const std::uint32_t start = simClockMs();
    const bool scenarioPassed = options.scenarioFile.empty() || playScenarioFile(scenario);
    std::size_t next = 0;
    bool playing = options.autopilot;
    std::uint32_t doneAt = 0;
    while (options.scenarioFile.empty() && simClockMs() - start < options.gameMs &&
           simViolationCount() == 0 && !simScriptFinished()) {
        for (; next < options.commands.size() && simClockMs() - start >= options.commands[next].atMs; ++next)
            play(options.commands[next], simClockMs() - start);
        if (options.autopilot) {
            if (!playing && simClockMs() - doneAt >= afterAutopilotMs) break;
            if (!simAutopilotStep() && playing) {
                playing = false;
                doneAt = simClockMs();
                std::printf("runner: %u ms: the autopilot is done\n", doneAt - start);
            }
        }
        simRunFrames(1);
    }
    if (options.autopilot) {
        simAutopilotStep(); // what the last frame showed
        std::printf("runner: autopilot: %s, %d finds held up, %d hold-ups\n", simAutopilotPhase(),
                    simAutopilotFinds(), simAutopilotHoldUps());
        for (int k = 0; k < simSeenLineCount(); ++k)
            std::printf("runner: seen: %s\n", simSeenLine(k));
    }
    const char* script = simViolationCount() > 0 ? "stopped" : simScriptFinished() ? "finished" : "running";
    std::printf("runner: %u frames, %u ms of game time, script %s\n", simFrameNumber(), simClockMs() - start,
                script);
    if (next < options.commands.size())
        std::printf("runner: %zu command(s) not played\n", options.commands.size() - next);
    reportShown();
    std::printf("runner: player cash: %d cents\n", simPlayerCashCents());
    for (const std::string& item : options.heldItems)
        std::printf("runner: player holds %d %s\n", simPlayerItemCount(simHashName(item.c_str())),
                    item.c_str());
    if (options.traceLines > 0 || simViolationCount() > 0)
        simPrintTrace(options.traceLines > 0 ? options.traceLines : 20);

    // Unloading runs the plug-in's detach, which unregisters the script and the callback.
    FreeLibrary(plugin);
    const int violations = reportViolations();
    std::fflush(stdout);
    simDestroyGame();
    return violations == 0 && scenarioPassed ? 0 : 1;
}
