// rillstone soak: the activity played under injected faults and restless input, every invariant
// checked after every frame.
#include "tools/commands.h"
#include "tools/soak_run.h"

#include <cstdio>
#include <string>

namespace {

bool parseCount(const std::string& text, std::uint64_t& out) {
    // Digits are checked first because std::stoull would also take leading spaces and a sign,
    // turning "-1" into a huge number. A value above 18446744073709551615 makes it throw, which
    // counts as bad; out is written only on success.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

int tool::soakCommand(const Args& args) {
    SoakOptions o;
    for (std::size_t k = 0; k < args.size(); ++k) {
        // A numeric option whose value is missing or bad fails its whole condition and falls
        // through to the last else, so it ends the command with status 2 before anything is
        // played.
        const bool hasValue = k + 1 < args.size();
        if (args[k] == "--seed" && hasValue && parseCount(args[k + 1], o.seed))
            ++k;
        else if (args[k] == "--frames" && hasValue && parseCount(args[k + 1], o.frames))
            ++k;
        else if (args[k] == "--progress" && hasValue && parseCount(args[k + 1], o.progressEvery))
            ++k;
        else if (args[k] == "--data" && hasValue)
            o.data = args[++k];
        else if (args[k] == "--no-faults")
            o.faults = false;
        else if (args[k] == "--calm")
            o.restless = false;
        else if (args[k] == "--log")
            o.printLog = true;
        else {
            std::fprintf(stderr, "rillstone soak: unknown or incomplete option '%s'\n", args[k].c_str());
            return 2;
        }
    }
    const SoakResult result = runSoak(o);
    std::fputs(formatSoakResult(o, result).c_str(), stdout);
    if (!result.passed) {
        std::fprintf(stderr, "the plug-in's log ends:\n%s", result.logTail.c_str());
        // The replay line gives the frames counted in the result, not the number asked for, and
        // repeats the switches that turned faults or restlessness off.
        std::fprintf(stderr, "%s\nreplay: rillstone soak --seed %llu --frames %llu%s%s\n",
                     result.failure.c_str(), static_cast<unsigned long long>(o.seed),
                     static_cast<unsigned long long>(result.counts.frames), o.faults ? "" : " --no-faults",
                     o.restless ? "" : " --calm");
        return 1;
    }
    return 0;
}
