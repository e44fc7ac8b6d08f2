// Clips the player plays over time, the readiness of a settled looped clip, playback rate, ending
// the ped's activity, sine and cosine in degrees, and attaching an object to a ped's bone.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/ped_state.h"
#include "sim/player_record.h"
#include "sim/task_state.h"

#include <cmath>

namespace sim {

namespace {

constexpr double degrees = 0.017453292519943295;

bool namesGiven(Call& c) {
    if (c.s(1) != nullptr && c.s(2) != nullptr) return true;
    c.game.violation("clip query without a dictionary or clip name");
    return false;
}

// (ped, dictionary, clip, 1)
const Register playing{0xDEE49D5CA6C49148, "ped is playing clip", {"issi"}, 'b', [](Call& c) {
                           if (!namesGiven(c)) return;
                           c.note(c.s(2));
                           c.ret(entities(c.game).playingClip(c.game, c.i(0), c.s(1), c.s(2)));
                       }};

// (ped, dictionary, clip, rate): only a clip the ped is playing.
const Register rate{0xEAA885BA3CEA4E4A, "set clip playback rate", {"issf"}, '-', [](Call& c) {
                        if (!namesGiven(c)) return;
                        EntityState& world = entities(c.game);
                        Entity* e = world.find(c.i(0));
                        if (e == nullptr || !world.playingClip(c.game, c.i(0), c.s(1), c.s(2)))
                            return c.note(std::string("not playing ") + c.s(2));
                        e->animRate = c.f(3);
                    }};

// (ped, 0x3C99FE2D): true once a looped clip (the kneel) has played for a moment.
const Register settled{0x5851CC48405F4A07, "ped settled in looped clip", {"iu"}, 'b', [](Call& c) {
                           EntityState& world = entities(c.game);
                           const Entity* e = world.find(c.i(0));
                           const std::uint32_t settleMs = c.game.state<TaskState>().kneelSettleMs;
                           c.ret(e != nullptr && e->animLooped && !e->animClip.empty() &&
                                 c.game.clockMs() - e->animStartedMs >= settleMs);
                       }};

// (ped, 1, 1): also ends the order a robber was given last (walking up, holding up, fighting).
const Register endActivityOp{0xE1EF3C1216AFF2CD, "end ped activity", {"iii"}, '-', [](Call& c) {
                                 const Activity* a = c.game.state<TaskState>().activityOf(c.i(0));
                                 const Entity* e = entities(c.game).find(c.i(0));
                                 const PedMind* m = peds(c.game).findMind(c.i(0));
                                 const bool ordered = m != nullptr && m->order != PedOrder::None;
                                 if (a == nullptr && !ordered && (e == nullptr || e->animClip.empty()))
                                     c.note("was doing nothing");
                                 endActivity(c.game, c.i(0), "activity ended");
                                 clearPedOrder(c.game, c.i(0));
                             }};

// Single precision results, the angle in degrees.
const Register sine{0x0BADBFA3B172435F, "sine of degrees", {"f"}, 'f', [](Call& c) {
                        c.ret(static_cast<float>(std::sin(static_cast<double>(c.f(0)) * degrees)));
                    }};

const Register cosine{0xD0FFB162F40A139C, "cosine of degrees", {"f"}, 'f', [](Call& c) {
                          c.ret(static_cast<float>(std::cos(static_cast<double>(c.f(0)) * degrees)));
                      }};

// (object, parent, bone, offset x, y, z, rotation x, y, z, 0, 1, 0, 0, 0, 0, 0, 0)
const Register attach{0x6B9BBD38AB0796DF, "attach entity to bone", {"iiiffffffiiiiiiii"}, '-', [](Call& c) {
                          EntityState& world = entities(c.game);
                          if (!world.exists(c.i(0))) return c.note("no entity " + std::to_string(c.i(0)));
                          if (!world.exists(c.i(1))) return c.note("no parent " + std::to_string(c.i(1)));
                          if (c.i(0) == c.i(1)) return c.game.violation("entity attached to itself");
                          world.attach(c.i(0), c.i(1), c.pos(3));
                          Entity& e = *world.find(c.i(0));
                          e.attachBone = c.i(2);
                          e.attachRotation = c.pos(6);
                          const std::string what = describeEntity(world, c.i(0));
                          c.note(what + " to " + describeEntity(world, c.i(1)) + " bone " +
                                 std::to_string(c.i(2)) + " at " + formatPosition(e.attachOffset));
                          if (c.i(1) == world.playerHandle)
                              c.game.state<PlayerRecord>().add(c.game.frameNumber(), c.game.clockMs(),
                                                               "takes " + world.names.describe(e.model) +
                                                                   " in hand");
                      }};

} // namespace
} // namespace sim
