// Peds the script commands: orders (walk up, hold up, fight, follow, flee), settings, and what
// the script asks about them (dead, fighting, out of the fight, the player held up).
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/ped_state.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

// The ped an operation acts on, or nothing with a note saying why.
Entity* orderedPed(Call& c, std::size_t k = 0) {
    EntityState& s = entities(c.game);
    Entity* e = s.find(c.i(k));
    if (e == nullptr || e->kind != EntityKind::Ped) {
        c.note("no ped " + std::to_string(c.i(k)));
        return nullptr;
    }
    const PedMind* m = peds(c.game).findMind(e->handle);
    if (m != nullptr && m->releasedAtMs) c.note(describeEntity(s, e->handle) + " was released");
    return e;
}

std::string who(Call& c, std::size_t k) {
    return describeEntity(entities(c.game), c.i(k));
}

// An int pushed where the game reads a float arrives as a denormal, about 0.
std::string floatNote(Call& c, std::size_t k) {
    const std::uint32_t bits = c.u(k);
    if (bits != 0 && (bits & 0x7F800000u) == 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "argument %zu reads as the float %g (an int %u?)", k + 1,
                      static_cast<double>(c.f(k)), bits);
        return buf;
    }
    return "";
}

void noteOrder(Call& c, const std::string& text, std::string warning = "") {
    c.note(warning.empty() ? text : text + "; " + warning);
}

// Orders.

// (ped, walk to, aim at, 0, -1, float, float, 0)
const Register approach{
    0x2D532EAA142CF83F, "ped goes to entity while aiming", {"iiiiiffi"}, '-', [](Call& c) {
        if (orderedPed(c) == nullptr) return;
        PedMind& m = orderPed(c.game, c.i(0), PedOrder::Approach, c.i(1), {c.f(5), c.f(6)});
        m.aimTarget = c.i(2);
        m.approachA = c.f(5);
        m.approachB = c.f(6);
        std::string warning = floatNote(c, 5);
        const std::string second = floatNote(c, 6);
        if (!second.empty()) warning += (warning.empty() ? "" : "; ") + second;
        noteOrder(c, who(c, 0) + " walks up to " + who(c, 1), warning);
    }};

// (ped, target, -1, 1, 1)
const Register holdUp{0xCF7569BD0FB480A0, "ped holds entity up", {"iiiii"}, '-', [](Call& c) {
                          if (orderedPed(c) == nullptr) return;
                          const PedMind* m = peds(c.game).findMind(c.i(0));
                          // Repeated every frame by the script: only a change is an order.
                          if (m == nullptr || m->order != PedOrder::HoldUp || m->target != c.i(1))
                              orderPed(c.game, c.i(0), PedOrder::HoldUp, c.i(1), {});
                          c.note(who(c, 0) + " holds up " + who(c, 1));
                      }};

// (ped, target, 0, 0, -1)
const Register robHoldUp{0x7BB967F85D8CCBDB, "ped starts robbing entity", {"iiiii"}, '-', [](Call& c) {
                             if (orderedPed(c) == nullptr) return;
                             orderPed(c.game, c.i(0), PedOrder::RobHoldUp, c.i(1), {});
                             c.note(who(c, 0) + " robs " + who(c, 1));
                         }};

// (ped, target, 0, 16)
const Register combat{0xF166E48407BAC484, "ped fights entity", {"iiii"}, '-', [](Call& c) {
                          if (orderedPed(c) == nullptr) return;
                          orderPed(c.game, c.i(0), PedOrder::Combat, c.i(1), {});
                          c.note(who(c, 0) + " attacks " + who(c, 1));
                      }};

// (ped, entity, offset x, y, z, move blend ratio, timeout, stopping range, persist, 0, 0, 0, 0, 0)
const Register follow{
    0x304AE42E357B8C7E, "ped follows offset of entity", {"iiffffifiiiiii"}, '-', [](Call& c) {
        if (orderedPed(c) == nullptr) return;
        PedMind& m =
            orderPed(c.game, c.i(0), PedOrder::Follow, c.i(1), {c.f(2), c.f(3), c.f(4), c.f(5), c.f(7)});
        m.followOffset = c.pos(2);
        m.followSpeed = c.f(5);
        m.followRange = c.f(7);
        c.note(who(c, 0) + " follows " + who(c, 1));
    }};

// (ped, x, y, z, float, float, float, 1): runs off to the point.
const Register flee{0xE054346CA3A0F315, "ped flees to point", {"iffffffi"}, '-', [](Call& c) {
                        if (orderedPed(c) == nullptr) return;
                        PedMind& m = orderPed(c.game, c.i(0), PedOrder::Flee, 0,
                                              {c.f(1), c.f(2), c.f(3), c.f(4), c.f(5), c.f(6)});
                        m.fleePoint = c.pos(1);
                        m.fleeArgs[0] = c.f(4);
                        m.fleeArgs[1] = c.f(5);
                        m.fleeArgs[2] = c.f(6);
                        c.note(who(c, 0) + " runs to " + formatPosition(m.fleePoint));
                    }};

// Settings.

// (ped, on)
const Register robberFlag{0x9F8AA94D6D97DBF4, "ped robber flag", {"ib"}, '-', [](Call& c) {
                              if (orderedPed(c) == nullptr) return;
                              peds(c.game).mind(c.i(0)).robberFlag = c.b(1);
                          }};

// (ped, outfit name)
const Register namedOutfit{0x6C8065A3B780185B, "ped named outfit", {"is"}, '-', [](Call& c) {
                               if (c.s(1) == nullptr) return c.game.violation("ped outfit without a name");
                               if (orderedPed(c) == nullptr) return;
                               peds(c.game).mind(c.i(0)).outfit = c.s(1);
                               c.note(who(c, 0) + " wears " + c.s(1));
                           }};

// (ped, setting name hash, value, float)
const Register namedSetting{0x8ACC0506743A8A5C, "ped named setting", {"iuif"}, '-', [](Call& c) {
                                if (orderedPed(c) == nullptr) return;
                                peds(c.game).mind(c.i(0)).settings[c.u(1)] = PedMind::Setting{c.i(2), c.f(3)};
                                c.note(entities(c.game).names.describe(c.u(1)));
                            }};

// Questions.

const Register dead{0x7D5B1F88E7504BBA, "ped is dead", {"i"}, 'b', [](Call& c) {
                        if (!entities(c.game).exists(c.i(0))) c.note("no ped " + std::to_string(c.i(0)));
                        c.ret(pedDead(c.game, c.i(0)));
                    }};

// (ped, target)
const Register fighting{0x4859F1FC66A6278E, "ped is fighting entity", {"ii"}, 'b', [](Call& c) {
                            c.ret(pedFighting(c.game, c.i(0), c.i(1)));
                        }};

const Register outOfFight{0xBBCCE00B381F8482, "ped is out of the fight", {"i"}, 'b', [](Call& c) {
                              c.ret(pedOutOfFight(c.game, c.i(0)));
                          }};

const Register looted{0x8DE41E9902E85756, "ped was looted", {"i"}, 'b', [](Call& c) {
                          const PedMind* m = peds(c.game).findMind(c.i(0));
                          c.ret(m != nullptr && m->looted);
                      }};

// Limp: knocked down or falling. Of the peds only the player is ever knocked down here.
const Register ragdoll{0x47E4E977581C5B55, "ped is ragdoll", {"i"}, 'b', [](Call& c) {
                           if (c.i(0) != entities(c.game).playerHandle) {
                               c.note("only the player is ever knocked down");
                               return c.ret(false);
                           }
                           c.ret(playerRagdoll(c.game));
                       }};

} // namespace
} // namespace sim
