/*
 * Prints each name given with its hash on one tab-separated line, first as signed decimal, then as
 * the same 32 bits in hex.
 */
#include "sim/core_state.h"
#include "tools/commands.h"

#include <cstdio>

int tool::hashCommand(const Args& args) {
    if (args.empty()) {
        std::fputs("rillstone hash: give at least one name\n", stderr);
        return 2;
    }
    // Names are hashed in the order given and a repeated name is printed again, so output lines
    // match arguments one to one.
    for (const std::string& name : args) {
        const std::uint32_t h = sim::joaat(name);
        std::printf("%s\t%d\t0x%08X\n", name.c_str(), static_cast<std::int32_t>(h), h);
    }
    return 0;
}
