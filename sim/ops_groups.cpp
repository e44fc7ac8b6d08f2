// Ped groups, and peds the script lets go of.
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/ped_state.h"

#include <algorithm>

namespace sim {

namespace {

// Keeps ped groups and records which peds the script has let go. Membership is stored twice, in
// the group's leader and members and in the ped's mind, so each handler that changes one side must
// change the other. leaveGroup clears both for one ped, and leader and member assignment go
// through it first, which keeps a ped from being listed in two groups. A group whose leader leaves
// stays alive with leader 0. Release is separate from groups: it stamps a time on the ped's mind
// once.
void leaveGroup(PedWorld& w, std::int32_t ped) {
    PedMind& m = w.mind(ped);
    if (PedGroup* g = w.findGroup(m.group)) {
        g->members.erase(std::remove(g->members.begin(), g->members.end(), ped), g->members.end());
        if (g->leader == ped) g->leader = 0;
    }
    m.group = 0;
}

// A live group and a ped for it, or a note saying which is missing.
PedGroup* groupFor(Call& c, std::size_t pedArg, std::size_t groupArg) {
    // The ped is checked first, so when both are missing the note names the ped. Callers only need
    // to stop on null.
    EntityState& s = entities(c.game);
    const Entity* e = s.find(c.i(pedArg));
    if (e == nullptr || e->kind != EntityKind::Ped) {
        c.note("no ped " + std::to_string(c.i(pedArg)));
        return nullptr;
    }
    PedGroup* g = peds(c.game).findGroup(c.i(groupArg));
    if (g == nullptr) c.note("no group " + std::to_string(c.i(groupArg)));
    return g;
}

// (0) -> group
const Register createGroup{0x90370EBE0FEE1A3D, "create group", {"i"}, 'i', [](Call& c) {
                               // The result slot is still zero, so the script gets handle 0. No
                               // group is made and the counter does not move.
                               if (zeroHandleStrikes(c.game)) return c.note("fault: no group");
                               PedWorld& w = peds(c.game);
                               PedGroup g;
                               // Handles come from a rising counter, so a new group does not take
                               // over the number of a removed one.
                               g.handle = w.nextGroup++;
                               w.groups.emplace(g.handle, g);
                               ++w.groupsCreated;
                               c.ret(g.handle);
                           }};

// (ped, group, 1)
const Register setLeader{0x2A7819605465FBCE, "set group leader", {"iii"}, '-', [](Call& c) {
                             PedGroup* g = groupFor(c, 0, 1);
                             if (g == nullptr) return;
                             PedWorld& w = peds(c.game);
                             // Needed even when the ped is already in this very group: a member
                             // promoted to leader is taken out of members first and so is not
                             // listed in both roles.
                             leaveGroup(w, c.i(0));
                             g = w.findGroup(c.i(1));
                             g->leader = c.i(0);
                             w.mind(c.i(0)).group = g->handle;
                             c.note(describeEntity(entities(c.game), c.i(0)) + " leads group " +
                                    std::to_string(g->handle));
                         }};

// (ped, group)
const Register addMember{0x9F3480FE65DB31B5, "add group member", {"ii"}, '-', [](Call& c) {
                             PedGroup* g = groupFor(c, 0, 1);
                             if (g == nullptr) return;
                             PedWorld& w = peds(c.game);
                             // Leaving first makes a repeated add harmless: the ped moves to the
                             // end of members and is not listed twice. If it led this group, the
                             // group is left without a leader.
                             leaveGroup(w, c.i(0));
                             g = w.findGroup(c.i(1));
                             g->members.push_back(c.i(0));
                             w.mind(c.i(0)).group = g->handle;
                         }};

const Register removeGroup{0x8EB2F69076AF7053, "remove group", {"i"}, '-', [](Call& c) {
                               PedWorld& w = peds(c.game);
                               PedGroup* g = w.findGroup(c.i(0));
                               if (g == nullptr) return c.note("no group " + std::to_string(c.i(0)));
                               // The minds are reset while the list still names the members;
                               // clearing it first would leave them pointing at a removed group.
                               for (std::int32_t member : g->members)
                                   w.mind(member).group = 0;
                               // The leader is not kept in members, so it needs its own reset; 0
                               // means there is none.
                               if (g->leader != 0) w.mind(g->leader).group = 0;
                               g->members.clear();
                               g->leader = 0;
                               // The entry stays in the map and is only marked, so the record of
                               // the group outlives its removal.
                               g->removed = true;
                               ++w.groupsRemoved;
                           }};

// (pointer to the ped's handle): the game takes the ped over; the handle is not changed.
const Register releasePed{0x4971D2F8162B9674, "release ped", {"p"}, '-', [](Call& c) {
                              const std::int32_t* handle = c.ptr<const std::int32_t>(0);
                              if (handle == nullptr) return c.game.violation("ped release without a handle");
                              EntityState& s = entities(c.game);
                              const Entity* e = s.find(*handle);
                              // The player is a ped too, but cannot be released, and gets the same
                              // note as a missing one.
                              if (e == nullptr || e->kind != EntityKind::Ped || *handle == s.playerHandle)
                                  return c.note("no ped " + std::to_string(*handle));
                              PedWorld& w = peds(c.game);
                              PedMind& m = w.mind(*handle);
                              // A second release changes nothing: the first time stands and
                              // releasedPeds counts the ped once.
                              if (m.releasedAtMs)
                                  return c.note(describeEntity(s, *handle) + " already released");
                              m.releasedAtMs = c.game.clockMs();
                              ++w.releasedPeds;
                              c.note(describeEntity(s, *handle));
                          }};

} // namespace
} // namespace sim
