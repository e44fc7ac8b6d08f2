// Prop sets, the temporary entity lists that look into them, and the area clear-up before one
// is placed.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"

namespace sim {

namespace {

// Script calls that load, create, query and delete prop sets, plus the lists used to reach the
// objects inside them. The asset has to be loaded before a set is created, and the set counts as
// ready only after a delay. A list is created, filled from a set, read through packed items and
// finally released; its calls share one check that the list is still live.
const Register requestPropset{
    0xF3DE57A46D5585E9, "request propset", {"u"}, '-', [](Call& c) {
        EntityState& s = entities(c.game);
        if (s.assets.request(c.game, AssetKind::Propset, c.u(0)))
            loadingStarted(c.game, AssetKind::Propset, c.u(0));
        c.note(s.names.describe(c.u(0)) +
               (s.assets.exists(AssetKind::Propset, c.u(0)) ? "" : " (no such propset)"));
    }};

const Register propsetLoaded{0x48A88FC684C55FDC, "propset asset is loaded", {"u"}, 'b', [](Call& c) {
                                 EntityState& s = entities(c.game);
                                 c.note(s.names.describe(c.u(0)));
                                 c.ret(s.assets.loaded(c.game, AssetKind::Propset, c.u(0)));
                             }};

// (hash, x, y, z, 0, heading, 0.0, 1, 1)
const Register createPropset{0x899C97A1CCE7D483, "create propset", {"ufffiffii"}, 'i', [](Call& c) {
                                 EntityState& s = entities(c.game);
                                 // Creating too early is reported as a violation, and the call
                                 // ends with no prop set added and no result set.
                                 if (!s.assets.loaded(c.game, AssetKind::Propset, c.u(0)))
                                     return c.game.violation("propset " + s.names.describe(c.u(0)) +
                                                             " created before its asset loaded");
                                 // The fault is tried only after the asset check, so a script that
                                 // skipped the loading still gets the violation. When it strikes,
                                 // no prop set is added.
                                 if (zeroHandleStrikes(c.game)) return c.note("fault: no propset");
                                 Propset& set = s.addPropset(c.game, c.u(0), c.pos(1), c.f(5));
                                 c.note(s.names.describe(set.hash) + " " + std::to_string(set.handle) +
                                        " at " + formatPosition(set.position) + " with " +
                                        std::to_string(set.children.size()) + " objects");
                                 c.ret(set.handle);
                             }};

const Register releasePropsetAsset{0xB1964A83B345B4AB, "release propset asset", {"u"}, '-', [](Call& c) {
                                       EntityState& s = entities(c.game);
                                       s.assets.release(AssetKind::Propset, c.u(0));
                                       c.note(s.names.describe(c.u(0)));
                                   }};

const Register propsetExists{0x7DDDCF815E650FF5, "propset exists", {"i"}, 'b', [](Call& c) {
                                 c.ret(entities(c.game).findPropset(c.i(0)) != nullptr);
                             }};

const Register propsetReady{0xF42DB680A8B2A4D9, "propset finished loading", {"i"}, 'b', [](Call& c) {
                                const Propset* set = entities(c.game).findPropset(c.i(0));
                                // A set exists from its creation but is ready only later: created
                                // at 5000 with a delay of 300, it answers false until the clock
                                // reaches 5300. An unknown or deleted handle gives false.
                                c.ret(set != nullptr &&
                                      c.game.clockMs() - set->createdAtMs >= set->readyDelayMs);
                            }};

// (propset, 1, 1): its objects go with it.
const Register removePropset{0x58AC173A55D9D7B4, "delete propset", {"iii"}, '-', [](Call& c) {
                                 EntityState& s = entities(c.game);
                                 const Propset* set = s.findPropset(c.i(0));
                                 if (set == nullptr) return c.note("no propset " + std::to_string(c.i(0)));
                                 // The note is written before the removal because set points at
                                 // the entry that is about to go.
                                 c.note(s.names.describe(set->hash) + " and " +
                                        std::to_string(set->children.size()) + " objects");
                                 s.removePropset(c.i(0));
                             }};

// (x, y, z, radius, flags)
const Register areaOperation{0x3B882A96EA77D5B1, "clear area", {"ffffi"}, '-', [](Call& c) {
                                 AreaOperation op;
                                 // The request is only logged, with its frame, for others to read;
                                 // this handler removes no entity itself.
                                 op.frame = c.game.frameNumber();
                                 op.position = c.pos(0);
                                 op.radius = c.f(3);
                                 op.flags = c.i(4);
                                 entities(c.game).areaOperations.push_back(op);
                             }};

// Temporary entity lists. A list item carries its list in the high half and its index + 1 in
// the low half, so an item cut to 32 bits is caught.

EntityList* liveList(Call& c, std::int32_t handle, const char* use) {
    // Returns null once the violation has been reported, so callers just return. Unknown and
    // released handles are told apart because a released list keeps its entry in the map.
    EntityState& s = entities(c.game);
    auto it = s.lists.find(handle);
    if (it == s.lists.end()) {
        c.game.violation(std::string(use) + " on an unknown entity list " + std::to_string(handle));
        return nullptr;
    }
    if (it->second.released) {
        c.game.violation(std::string(use) + " on released entity list " + std::to_string(handle));
        return nullptr;
    }
    return &it->second;
}

const Register createList{0xA1AF16083320065A, "create entity list", {"i"}, 'i', [](Call& c) {
                              EntityState& s = entities(c.game);
                              // Handles count upwards and are not given out again, so an old
                              // handle cannot come to mean a newer list.
                              const std::int32_t handle = s.nextList++;
                              s.lists[handle] = EntityList{};
                              c.ret(handle);
                          }};

// (propset, list, model, 0, 0) -> entities in the list
const Register fillList{0x738271B660FE0695, "list propset entities", {"iiuii"}, 'i', [](Call& c) {
                            EntityState& s = entities(c.game);
                            EntityList* list = liveList(c, c.i(1), "fill");
                            if (list == nullptr) return;
                            // Objects are appended, so filling a list twice without clearing it
                            // repeats them. The result is the size of the whole list, not the
                            // number added: 3 already there and 2 found give 5.
                            for (std::int32_t e : s.propsetObjects(c.i(0), c.u(2)))
                                list->entities.push_back(e);
                            c.note(s.names.describe(c.u(2)));
                            c.ret(static_cast<std::int32_t>(list->entities.size()));
                        }};

// (0, list) -> item
const Register firstItem{0x275A2E2C0FAB7612, "first list item", {"ii"}, 'v', [](Call& c) {
                             EntityList* list = liveList(c, c.i(1), "first item");
                             if (list == nullptr) return;
                             if (list->entities.empty()) return c.note("empty list");
                             // For list 7 the item is 0x0000000700000001. Cut to 32 bits it
                             // becomes 1, whose list half is 0, and that is what the entity lookup
                             // tests for.
                             c.ret64((static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.i(1))) << 32) |
                                     1u);
                         }};

const Register itemEntity{0x18013392501CE5DC, "entity of list item", {"v"}, 'i', [](Call& c) {
                              const std::uint64_t item = c.raw(0);
                              // A zero item is tested first and only noted; further down its empty
                              // list half would be reported as a cut item.
                              if (item == 0) return c.note("no item");
                              const auto listHandle = static_cast<std::int32_t>(item >> 32);
                              const std::uint32_t index = static_cast<std::uint32_t>(item);
                              if (listHandle == 0)
                                  return c.game.violation("list item without its list (cut to 32 bits?)");
                              EntityList* list = liveList(c, listHandle, "entity of an item");
                              if (list == nullptr) return;
                              // Valid indexes run from 1 to the size, and 0 would wrap in the
                              // subtraction below. The size is checked at each use because the
                              // list may have been cleared since the item was made.
                              if (index == 0 || index > list->entities.size())
                                  return c.game.violation("list item out of range");
                              const std::int32_t e = list->entities[index - 1];
                              c.note(describeEntity(entities(c.game), e));
                              c.ret(e);
                          }};

const Register clearList{0x20A4BF0E09BEE146, "clear entity list", {"i"}, '-', [](Call& c) {
                             // The list stays live after this and can be filled again under the
                             // same handle.
                             if (EntityList* list = liveList(c, c.i(0), "clear")) list->entities.clear();
                         }};

const Register releaseList{0x712BC69F10549B92, "release entity list", {"i"}, '-', [](Call& c) {
                               if (EntityList* list = liveList(c, c.i(0), "release")) {
                                   // The entities go but the entry stays, marked as released, so
                                   // any later use, a second release included, is reported as a
                                   // violation on a released list.
                                   list->entities.clear();
                                   list->released = true;
                               }
                           }};

} // namespace
} // namespace sim
