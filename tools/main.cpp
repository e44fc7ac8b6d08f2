// rillstone: the developers' and modders' command.
#include "tools/commands.h"

#include <cstdio>
#include <cstring>

namespace {

void usage() {
    std::puts("usage: rillstone <command> [options]\n"
              "\n"
              "  play [--data DIR] [--quiet] [--trace]\n"
              "        play a prospecting session in the simulated game and print the log and\n"
              "        what the player saw\n"
              "  check [DIR]\n"
              "        load a Rillstone data folder the way the plug-in does and report every\n"
              "        problem, with the reward table it would build\n"
              "  hash NAME...\n"
              "        the game's hash of each name, as RewardsTable.dat keys write it");
}

} // namespace

std::string tool::defaultDataFolder() {
    return RILLSTONE_PACKAGE_DIR;
}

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
    std::fprintf(stderr, "rillstone: unknown command '%s'\n\n", command);
    usage();
    return 2;
}
