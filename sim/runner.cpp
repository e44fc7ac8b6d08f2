// Plays the plug-in in the stand-in script hook, as the game would: run from a game folder that
// holds runner.exe, ScriptHookRDR2.dll, Rillstone.asi and the Rillstone data folder.
//
//   runner.exe [game-ms] [--tap KEY[@ms]]... [--frame-ms N] [--trace N] [--echo]
//
// game-ms: game time to play (default 5000). --tap: a key press and release once the game clock
// is ms past the start (KEY: F1-F24, A-Z, 0-9 or a virtual-key code). --trace: host calls to
// print at the end. --echo: print every host call as it happens. Exit code: 0 clean run, 1
// protocol violations, 2 the game could not be set up.
#include "sim/hook_driver.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Tap {
    std::uint32_t atMs = 0;
    std::uint32_t vk = 0;
    std::string name;
};

struct Options {
    std::uint32_t gameMs = 5000;
    std::uint32_t frameMs = 0;
    int traceLines = 0;
    bool echo = false;
    std::vector<Tap> taps;
};

bool parseNumber(const std::string& text, std::uint32_t& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = static_cast<std::uint32_t>(std::stoul(text));
    return true;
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

bool parseTap(const std::string& text, Tap& tap) {
    const auto at = text.find('@');
    tap.name = text.substr(0, at);
    if (at != std::string::npos && !parseNumber(text.substr(at + 1), tap.atMs)) return false;
    return parseKey(tap.name, tap.vk);
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "runner: %s\nusage: runner.exe [game-ms] [--tap KEY[@ms]]... [--frame-ms N] "
                 "[--trace N] [--echo]\n",
                 problem);
    return 2;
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
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool hasValue = k + 1 < argc;
        std::uint32_t n = 0;
        if (arg == "--tap" && hasValue) {
            Tap tap;
            if (!parseTap(argv[++k], tap)) return usage("bad --tap value");
            options.taps.push_back(tap);
        } else if (arg == "--frame-ms" && hasValue) {
            if (!parseNumber(argv[++k], options.frameMs) || options.frameMs == 0)
                return usage("bad --frame-ms");
        } else if (arg == "--trace" && hasValue) {
            if (!parseNumber(argv[++k], n)) return usage("bad --trace");
            options.traceLines = static_cast<int>(n);
        } else if (arg == "--echo") {
            options.echo = true;
        } else if (parseNumber(arg, n)) {
            options.gameMs = n;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    std::stable_sort(options.taps.begin(), options.taps.end(),
                     [](const Tap& a, const Tap& b) { return a.atMs < b.atMs; });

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

    const std::uint32_t start = simClockMs();
    std::size_t nextTap = 0;
    while (simClockMs() - start < options.gameMs && simViolationCount() == 0) {
        for (; nextTap < options.taps.size() && simClockMs() - start >= options.taps[nextTap].atMs;
             ++nextTap) {
            std::printf("runner: tap %s at %u ms\n", options.taps[nextTap].name.c_str(),
                        simClockMs() - start);
            simTapKey(options.taps[nextTap].vk);
        }
        simRunFrames(1);
    }
    const char* script = simViolationCount() > 0 ? "stopped" : simScriptFinished() ? "finished" : "running";
    std::printf("runner: %u frames, %u ms of game time, script %s\n", simFrameNumber(), simClockMs() - start,
                script);
    if (options.traceLines > 0 || simViolationCount() > 0)
        simPrintTrace(options.traceLines > 0 ? options.traceLines : 20);

    // Unloading runs the plug-in's detach, which unregisters the script and the callback.
    FreeLibrary(plugin);
    const int violations = reportViolations();
    std::fflush(stdout);
    simDestroyGame();
    return violations == 0 ? 0 : 1;
}
