// Host operations of the developer mode.
#include "sim/game.h"

#include <map>

namespace sim {

struct DeveloperSwitches {
    std::map<std::int32_t, bool> entitySwitch; // the per-entity switch the developer mode sets
    int offCalls = 0;
};

namespace {

const Register entitySwitch{0xA5C38736C426FCB8, "developer entity switch", {"ib"}, '-', [](Call& c) {
                                c.game.state<DeveloperSwitches>().entitySwitch[c.i(0)] = c.b(1);
                            }};

const Register modeOff{0x28A4BD2CEE236E19, "developer mode off", {"i"}, '-', [](Call& c) {
                           if (c.i(0) != 5)
                               c.game.violation("developer mode off with an argument other than 5");
                           ++c.game.state<DeveloperSwitches>().offCalls;
                       }};

} // namespace
} // namespace sim
