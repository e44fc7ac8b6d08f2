// A find held up in the player's hand, and the two edge queries of a control the player uses to
// let go of it: went down in this frame, went up in this frame.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/player_record.h"
#include "sim/screen_state.h"
#include "sim/task_state.h"

namespace sim {

namespace {

// Where a held-up find sits, in the player's frame.
const Position findInHand{0.25f, 0.35f, 0.4f};

// (ped, item, object, hand "PrimaryItem", hold state, 1, 0, -1.0): the ped holds the object up
// until holdFindMs pass or the leave control goes down.
const Register holdUp{0x72F52AA2D2B172CC, "ped holds item up", {"iuiuuiif"}, '-', [](Call& c) {
                          EntityState& world = entities(c.game);
                          TaskState& tasks = c.game.state<TaskState>();
                          if (!world.exists(c.i(0))) return c.note("no ped " + std::to_string(c.i(0)));
                          if (!world.exists(c.i(2))) return c.note("no object " + std::to_string(c.i(2)));
                          if (c.u(3) != joaat("PrimaryItem")) c.note("not the primary hand");
                          Activity a;
                          a.kind = Activity::Kind::Holding;
                          a.object = c.i(2);
                          a.item = c.u(1);
                          a.untilMs = c.game.clockMs() + tasks.holdFindMs;
                          startActivity(c.game, c.i(0), a);
                          world.attach(c.i(2), c.i(0), findInHand);
                          tasks.inHand[c.i(0)] = c.i(2);
                          const std::string model = world.names.describe(world.find(c.i(2))->model);
                          c.note(describeEntity(world, c.i(0)) + " holds up " + model + " (" +
                                 itemDisplayName(c.u(1)) + ")");
                          if (c.i(0) == world.playerHandle)
                              c.game.state<PlayerRecord>().add(
                                  c.game.frameNumber(), c.game.clockMs(),
                                  std::string("holds up ") + itemDisplayName(c.u(1)) + " (" + model + ")");
                      }};

const Register stillHolding{0xEC7E480FF8BD0BED, "ped is holding item up", {"i"}, 'b', [](Call& c) {
                                c.ret(c.game.state<TaskState>().holding(c.i(0)));
                            }};

// (pad, control). Only the player's own pad (0) is driven.
bool playerPad(Call& c) {
    if (c.i(0) == 0) return true;
    c.note("not the player's pad");
    return false;
}

const Register justPressed{0x91AEF906BCA88877, "control just pressed", {"iu"}, 'b', [](Call& c) {
                               if (!playerPad(c)) return c.ret(false);
                               c.ret(c.game.state<Input>().justPressed(c.u(1), c.game.clockMs()));
                           }};

const Register justReleased{0x580417101DDB492F, "control just released", {"iu"}, 'b', [](Call& c) {
                                if (!playerPad(c)) return c.ret(false);
                                c.ret(c.game.state<Input>().justReleased(c.u(1), c.game.clockMs()));
                            }};

} // namespace
} // namespace sim
