// The player's conditions: the two queries that can block starting the activity, and the player
// setting applied while the bucket is carried.
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/player_conditions.h"

namespace sim {

namespace {

// (ped, 0)
const Register busyLevel{0x5407B7288D0478B7, "player busy level", {"ii"}, 'i', [](Call& c) {
                             if (c.i(0) != entities(c.game).playerHandle) {
                                 c.note("not the player");
                                 return c.ret(0);
                             }
                             c.ret(c.game.state<PlayerConditions>().busyLevel);
                         }};

// (player index)
const Register indexBlocked{0xAD401C63158ACBAA, "player index blocked", {"i"}, 'b', [](Call& c) {
                                if (c.i(0) != c.game.state<CoreState>().playerIndex) {
                                    c.note("not the player's index");
                                    return c.ret(false);
                                }
                                c.ret(c.game.state<PlayerConditions>().indexBlocked);
                            }};

// (player ped, value)
const Register setting{0x433083750C5E064A, "player setting", {"if"}, '-', [](Call& c) {
                           if (c.i(0) != entities(c.game).playerHandle) return c.note("not the player");
                           PlayerConditions& p = c.game.state<PlayerConditions>();
                           p.setting = c.f(1);
                           ++p.settingCalls;
                       }};

} // namespace
} // namespace sim
