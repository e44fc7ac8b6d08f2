// Plays the plug-in in the stand-in script hook, as the game would: run from a game folder that
// holds runner.exe, ScriptHookRDR2.dll, Rillstone.asi and the Rillstone data folder.
//
//   runner.exe [game-ms] [--scenario NAME] [--at MS COMMAND]... [--tap KEY[@ms]]...
//              [--autopilot SEED] [--refills N] [--holds ITEM]... [--frame-ms N] [--trace N] [--echo]
//
// game-ms: game time to play (default 5000, or the scenario's length; with the autopilot, the most
// it gets to finish: default 30 minutes). Commands run between two
// script frames, once the game clock is MS past the start:
//   place X,Y,Z[,HEADING]    the player exactly there
//   ground X,Y[,HEADING]     the player stood on the terrain
//   event NAME VALUE         a script event of another script: the hash of NAME and VALUE (a
//                            number, or a name whose hash is sent)
//   tap KEY                  a key press and release (F1-F24, A-Z, 0-9 or a virtual-key code)
// --tap KEY@ms is short for --at ms tap KEY. --scenario station plays a station's life: the
// player at spot 10, its create event, a found gold nugget, then the player far away.
// --autopilot: a player who plays the activity (sim/autopilot.h) with that seed, fetching water
// again --refills times, with the texts of Rillstone/Lang.dat; the run ends 2 s of game time after
// the player is done, and the runner lists what the player saw ("runner: seen: mm:ss.cc ...").
// --holds: report at the end how many of that item the player holds.
// --trace: host calls to print at the end. --echo: print every host call as it happens.
// The run ends early once the script has finished. At the end the runner lists what the player
// was shown. Exit code: 0 clean run, 1 protocol violations, 2 the game could not be set up.
#include "sim/autopilot_driver.h"
#include "sim/hook_driver.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command {
    enum class Kind { Place, Ground, Event, Tap };
    std::uint32_t atMs = 0;
    Kind kind = Kind::Tap;
    float values[4] = {};
    std::uint32_t vk = 0;
    std::uint32_t eventName = 0;
    std::uint32_t eventValue = 0;
    std::string text; // as written, for the runner's own report
};

struct Options {
    std::uint32_t gameMs = 0; // 0: not given
    std::uint32_t frameMs = 0;
    int traceLines = 0;
    bool echo = false;
    std::vector<Command> commands;
    std::vector<std::string> heldItems;
    bool autopilot = false;
    std::uint32_t seed = 0;
    std::uint32_t refills = 0;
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
    std::fprintf(stderr,
                 "runner: %s\nusage: runner.exe [game-ms] [--scenario station] [--at MS COMMAND]... "
                 "[--tap KEY[@ms]]... [--autopilot SEED] [--refills N] [--holds ITEM]... [--frame-ms N] "
                 "[--trace N] [--echo]\n",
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
        } else if (arg == "--scenario" && hasValue) {
            if (args[++k] != "station") return "unknown scenario " + args[k];
            const std::vector<std::string> words(std::begin(stationScenario), std::end(stationScenario));
            const std::string problem = parseArguments(words, options);
            if (!problem.empty()) return problem;
            if (options.gameMs == 0) options.gameMs = stationScenarioMs;
        } else if (arg == "--autopilot" && hasValue) {
            if (!parseValue(args[++k], options.seed)) return "bad --autopilot seed " + args[k];
            options.autopilot = true;
        } else if (arg == "--refills" && hasValue) {
            if (!parseNumber(args[++k], options.refills) || options.refills > 100) return "bad --refills";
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string problem = parseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!problem.empty()) return usage(problem);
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

    if (options.autopilot)
        simAutopilotStart(options.seed, static_cast<int>(options.refills), "Rillstone/Lang.dat");
    const std::uint32_t start = simClockMs();
    std::size_t next = 0;
    bool playing = options.autopilot;
    std::uint32_t doneAt = 0;
    while (simClockMs() - start < options.gameMs && simViolationCount() == 0 && !simScriptFinished()) {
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
        std::printf("runner: autopilot: %s, %d finds held up\n", simAutopilotPhase(), simAutopilotFinds());
        for (int k = 0; k < simSeenLineCount(); ++k)
            std::printf("runner: seen: %s\n", simSeenLine(k));
    }
    const char* script = simViolationCount() > 0 ? "stopped" : simScriptFinished() ? "finished" : "running";
    std::printf("runner: %u frames, %u ms of game time, script %s\n", simFrameNumber(), simClockMs() - start,
                script);
    if (next < options.commands.size())
        std::printf("runner: %zu command(s) not played\n", options.commands.size() - next);
    reportShown();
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
    return violations == 0 ? 0 : 1;
}
