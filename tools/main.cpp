// rillstone: the developers' and modders' command.
#include "tools/commands.h"

#include <cstdio>
#include <cstring>

namespace {

// Goes to standard output in both cases main has for it: asked-for help and a wrong command line.
void usage() {
    // The adjacent literals join into one string, so each line but the last carries its own \n;
    // puts adds the final one. A changed option needs its text here changed by hand, as nothing
    // ties the two together.
    std::puts(
        "usage: rillstone <command> [options]\n"
        "\n"
        "  play [--data DIR] [--seed N] [--refills N] [--from X,Y] [--frames N] [--log FILE]\n"
        "       [--quiet] [--trace]\n"
        "        the autopilot plays a prospecting session in the simulated game, from X,Y\n"
        "        to a station and away again, fetching water N more times; prints what\n"
        "        the player saw (game time mm:ss.cc), the inventory and the log; --seed is\n"
        "        the autopilot's, --frames the most it gets, --log writes Rillstone/Log.log\n"
        "        as written to FILE\n"
        "  play --robbery surrender|fight [--cash CENTS] [--nuggets N] [play's options]\n"
        "        the same session, with bandits the player calls with the developer keys\n"
        "        (the data folder needs DevTools=1): F2, then Z in the first batch; the\n"
        "        player surrenders and loots the leader, or fights and loots them; --cash\n"
        "        and --nuggets are what the player starts with; prints the cash at the end\n"
        "  play --scenario FILE [--data DIR] [--seed N] [--frames N] [--log FILE] [--report FILE] [--quiet]\n"
        "        plays a scenario file instead (README, Scenarios) and exits 1 at the first\n"
        "        expectation that fails; --frames N makes it last N frames; --seed N seeds\n"
        "        the game's random numbers\n"
        "  check [DIR] [--log]\n"
        "        load a data folder (default ./Rillstone) with the plug-in's own loaders and\n"
        "        report each problem as file:line: message, with the reward odds; exit\n"
        "        status 0 clean, 1 errors, 2 warnings only; --log adds the plug-in's log\n"
        "  map\n"
        "        an SVG map of the fourteen spots and the eight towns (docs/map.svg)\n"
        "  soak [--seed N] [--frames N] [--no-faults] [--calm] [--log] [--data DIR] [--progress N]\n"
        "        play the activity under host faults and restless input, checking every\n"
        "        invariant after every frame; prints the counts, fails with seed and frame;\n"
        "        --no-faults: a host without faults, --calm: the autopilot alone, --log: the\n"
        "        plug-in's log at the end\n"
        "  replay REPORT [--until FRAME] [--calls] [--state]\n"
        "        run the plug-in against a problem report's flight recording (no simulated\n"
        "        world) and print what the player saw frame by frame and the log; stops at\n"
        "        the first call that differs from the recording (exit 1); exit 2 for a\n"
        "        report that is damaged or from another version; --calls every host call,\n"
        "        --state each interaction's state when it changes\n"
        "  hash NAME...\n"
        "        the game's hash of each name, as RewardsTable.dat keys write it");
}

} // namespace

// Picks the command by its first argument and hands it the rest; the number the command returns
// becomes the exit status of the process.
int main(int argc, char** argv) {
    // The count has to be tested first: with no arguments argv[1] is a null pointer, which strcmp
    // must not get.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        usage();
        // Help that was asked for is a success, 0; a bare call is a usage error, 2, the status an
        // unknown command gets too.
        return argc < 2 ? 2 : 0;
    }
    // Starts after the program and command names. For "rillstone map" argc is 2, so both ends of
    // the range are equal and args is empty; "rillstone hash a b" gives {a, b}.
    const tool::Args args(argv + 2, argv + argc);
    const char* command = argv[1];
    // Names must match whole and in the same case. A new command needs its line here, before the
    // error below, and its text in usage.
    if (std::strcmp(command, "play") == 0) return tool::playCommand(args);
    if (std::strcmp(command, "check") == 0) return tool::checkCommand(args);
    if (std::strcmp(command, "hash") == 0) return tool::hashCommand(args);
    if (std::strcmp(command, "map") == 0) return tool::mapCommand(args);
    if (std::strcmp(command, "soak") == 0) return tool::soakCommand(args);
    if (std::strcmp(command, "replay") == 0) return tool::replayCommand(args);
    // The error goes to stderr while the usage after it goes to stdout, so a caller that redirects
    // one still sees the other.
    std::fprintf(stderr, "rillstone: unknown command '%s'\n\n", command);
    usage();
    return 2;
}
