// rillstone play: a prospecting session in the simulated game, played by the autopilot, or a
// scenario file played step by step.
#include "tools/commands.h"
#include "tools/folder_entries.h"
#include "tools/play_session.h"
#include "tools/scenario_play.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Accepts a whole decimal number from 0 to most. "12" passes; "12x" leaves end at the x and fails,
// and "-1" fails the range. Empty text needs its own test, because end then already points at the
// terminator. A number too large for long comes back as LONG_MAX and fails against the limits used
// here. out is written even on failure.
bool parseCount(const std::string& text, long most, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 0 && out <= most;
}

// Reads "X,Y" with no space before the comma: "-110,1530" gives -110 and 1530. "-110," fails
// because the second number consumes nothing, and "1,2,3" because text is left over. x may already
// have changed when the result is false.
bool parsePoint(const std::string& text, float& x, float& y) {
    char* end = nullptr;
    x = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != ',') return false;
    const char* second = end + 1;
    y = std::strtof(second, &end);
    return end != second && *end == '\0';
}

} // namespace

// Returns 2 for a bad command line or data folder, 1 for a session that failed and 0 for one that
// passed; a scenario returns its own status.
int tool::playCommand(const Args& args) {
    SessionOptions o;
    o.data = defaultDataFolder();
    // Scenarios, seed, length and the log's copy (tools/scenario_play.h).
    ScenarioPlay scenario;
    bool quiet = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        // Options that take a value test this before looking at args[k + 1]. A missing or bad
        // value makes the condition false, so the option falls through to the branches below.
        const bool hasValue = k + 1 < args.size();
        long n = 0;
        if (args[k] == "--quiet") {
            quiet = true;
        } else if (args[k] == "--trace") {
            o.trace = true;
        } else if (args[k] == "--data" && hasValue) {
            o.data = args[++k];
        } else if (args[k] == "--refills" && hasValue && parseCount(args[k + 1], 100, n)) {
            o.refills = static_cast<int>(n);
            ++k;
        } else if (args[k] == "--from" && hasValue && parsePoint(args[k + 1], o.fromX, o.fromY)) {
            ++k;
        } else if (args[k] == "--robbery" && hasValue &&
                   (args[k + 1] == "surrender" || args[k + 1] == "fight")) {
            o.robbery =
                args[++k] == "fight" ? SessionOptions::Robbery::Fight : SessionOptions::Robbery::Surrender;
        } else if (args[k] == "--cash" && hasValue && parseCount(args[k + 1], 100000000, n)) {
            o.cashCents = static_cast<std::int32_t>(n);
            ++k;
        } else if (args[k] == "--nuggets" && hasValue && parseCount(args[k + 1], 1000, n)) {
            o.nuggets = static_cast<std::int32_t>(n);
            ++k;
        } else if (const int used = parseScenarioOption(args, k, scenario); used != 0) {
            // Zero means the option is not a scenario one and leads to the error below; a negative
            // result ends the command with no further message from here.
            if (used < 0) return 2;
        } else {
            std::fprintf(stderr, "rillstone play: unknown option or bad value '%s'\n", args[k].c_str());
            return 2;
        }
    }
    if (!isFolder(o.data)) {
        std::fprintf(stderr, "rillstone play: no data folder at %s\n", o.data.c_str());
        return 2;
    }
    // Played all the same, as the plug-in would meet them; `rillstone check` says more.
    for (const OddEntry& e : oddEntries(o.data))
        std::fprintf(stderr, "rillstone play: warning: %s/%s: %s\n", o.data.c_str(), e.name.c_str(),
                     oddEntryMessage(e).c_str());

    if (!scenario.scenarioFile.empty()) {
        // Only the folder, quiet and trace pass from the session's options to the scenario.
        scenario.dataFolder = o.data;
        scenario.quiet = quiet;
        scenario.trace = o.trace;
        return playScenario(scenario);
    }

    // The autopilot's session: --seed is the autopilot's, --frames the most it gets.
    if (scenario.seed) o.seed = static_cast<std::uint32_t>(*scenario.seed);
    // Each frame counts as 20 ms of game time, so --frames 500 gives 10000 ms. Zero keeps the
    // default limit.
    if (scenario.frames != 0) o.maxMs = scenario.frames * 20u;
    const SessionResult r = playSession(o);
    // Copied before the session is judged, so a failed one leaves its log too. A failed copy
    // decides the exit status only after the other checks.
    const bool logWritten = copyLog(r.log, scenario.logCopy);
    if (!quiet) {
        std::printf("== what the player saw\n%s", r.seen.c_str());
        std::printf("== the player's inventory\n%s", inventoryText(r).c_str());
        std::printf("== the player's cash\n%d cents\n", r.cashCents);
        std::printf("== Rillstone/Log.log\n%s", r.log.c_str());
    }
    // Tested first because a violation also ends the session early; the later checks would then
    // report a consequence in place of the cause.
    if (!r.violations.empty()) {
        std::fprintf(stderr, "rillstone play: %zu protocol violation(s)\n", r.violations.size());
        return 1;
    }
    if (!r.started) {
        // With --quiet the log was not printed above, yet it is what can show why start-up failed.
        if (quiet) std::fputs(r.log.c_str(), stdout);
        std::fputs("rillstone play: start-up failed\n", stderr);
        return 1;
    }
    if (!r.finished) {
        std::fprintf(stderr, "rillstone play: the player did not get to the end (stopped %s)\n",
                     r.phase.c_str());
        return 1;
    }
    // Matches the plug-in's log line word for word; if that text changes, this check fails every
    // session.
    if (r.log.find("RillstoneManager: gold stand abandoned, cleaning up") == std::string::npos) {
        std::fputs("rillstone play: the station was not removed once the player had walked away\n", stderr);
        return 1;
    }
    if (o.robbery != SessionOptions::Robbery::None && r.holdUps == 0) {
        std::fputs("rillstone play: no bandits came (calling them needs \"DevTools\" 1 in Settings.ini)\n",
                   stderr);
        return 1;
    }
    if (!logWritten) return 1;
    std::printf("session played: %u frames, %u ms of game time, %d finds, %d hold-ups\n", r.frames, r.gameMs,
                r.finds, r.holdUps);
    return 0;
}
