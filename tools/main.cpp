// rillstone: the developers' and modders' command.
#include "tools/commands.h"

#include <cstdio>
#include <cstring>

namespace {

void usage() {
    std::puts("usage: rillstone <command> [options]\n"
              "\n"
              "  play [--data DIR] [--quiet] [--trace] [--seed N] [--log FILE]\n"
              "       [--scenario FILE [--frames N]]\n"
              "        play a prospecting session in the simulated game and print the log and\n"
              "        what the player saw; --scenario plays a scenario file instead (README,\n"
              "        Scenarios) and exits 1 at the first expectation that fails; --frames N\n"
              "        makes it last N frames; --seed N seeds the game's random numbers; --log\n"
              "        writes Rillstone/Log.log as written to FILE\n"
              "  check [DIR] [--log]\n"
              "        load a data folder (default ./Rillstone) with the plug-in's own loaders and\n"
              "        report each problem as file:line: message, with the reward odds; exit\n"
              "        status 0 clean, 1 errors, 2 warnings only; --log adds the plug-in's log\n"
              "  map\n"
              "        an SVG map of the fourteen spots and the eight towns (docs/map.svg)\n"
              "  hash NAME...\n"
              "        the game's hash of each name, as RewardsTable.dat keys write it");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        usage();
        return argc < 2 ? 2 : 0;
    }
    const tool::Args args(argv + 2, argv + argc);
    const char* command = argv[1];
    if (std::strcmp(command, "play") == 0) return tool::playCommand(args);
    if (std::strcmp(command, "check") == 0) return tool::checkCommand(args);
    if (std::strcmp(command, "hash") == 0) return tool::hashCommand(args);
    if (std::strcmp(command, "map") == 0) return tool::mapCommand(args);
    std::fprintf(stderr, "rillstone: unknown command '%s'\n\n", command);
    usage();
    return 2;
}
