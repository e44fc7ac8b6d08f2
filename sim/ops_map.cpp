// Map zones, blips and scenario points.
#include "sim/core_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/map_state.h"
#include "sim/player_record.h"
#include "sim/screen_state.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Models map zones, blips, scenario points and scenario blocking areas. Zones come from the fixed
// tables of places; the rest are entries in MapState, each created under the next number of a
// counter and found again by that handle. The registered blip calls look a blip up through
// liveBlip, which refreshes its position from its entity and drops it once the entity is gone, and
// presentMap does the same for each blip every frame. Removal differs by kind: blips are erased,
// scenario points move to a list of removed ones, and blocking areas stay in place with a flag
// set.
struct NamedPlace {
    const char* name;
    float x, y;
};

// Town centres as the world knows them.
const NamedPlace towns[] = {
    {"annesburg", 2904.366f, 1248.808f},    {"armadillo", -3665.947f, -2612.442f},
    {"blackwater", -798.9842f, -1247.722f}, {"rhodes", 1232.205f, -1251.088f},
    {"stdenis", 2328.742f, -1096.286f},     {"strawberry", -1731.426f, -412.8995f},
    {"tumbleweed", -5517.375f, -2936.821f}, {"valentine", -231.3357f, 703.2683f},
};

// Rough centres of the districts; the nearest one names the land between the towns.
const NamedPlace districts[] = {
    {"grizzlieswest", -1500.0f, 1700.0f},  {"grizzlieseast", 800.0f, 2200.0f},
    {"bigvalley", -1900.0f, 350.0f},       {"heartlands", 150.0f, 300.0f},
    {"cumberlandforest", 500.0f, 1450.0f}, {"roanokeridge", 2500.0f, 1650.0f},
    {"greatplains", -800.0f, -900.0f},     {"talltrees", -2300.0f, -1300.0f},
    {"scarlettmeadows", 900.0f, -900.0f},  {"bluewatermarsh", 2800.0f, 300.0f},
    {"bayounwa", 2150.0f, -350.0f},        {"bluegillmarsh", 2000.0f, -1800.0f},
    {"chollasprings", -3700.0f, -2300.0f}, {"gaptoothridge", -5300.0f, -2600.0f},
    {"riobravo", -5700.0f, -3600.0f},      {"hennigansstead", -3600.0f, -3200.0f},
};

// Height is left out, so a point far above a town is as near to it as one on the ground.
float planeDistance(const Position& p, const NamedPlace& place) {
    const float dx = p.x - place.x, dy = p.y - place.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string describe(const Position& p) {
    char buf[96];
    // %g keeps six significant digits, so -3665.947 is written as -3665.95: good for a note, not
    // for getting the exact value back.
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

std::string hexText(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// --- zones -----------------------------------------------------------------------------

const Register mapZone{0x43AD8FC02B429D33, "map zone at coords", {"fffi"}, 'u', [](Call& c) {
                           const Position p = c.pos(0);
                           // Only type 10 is answered with a zone, and it gets one for any
                           // position, because zoneNameAt falls back on the nearest district
                           // however far away that is.
                           if (c.i(3) != 10) {
                               c.note("zone type " + std::to_string(c.i(3)) + " not modelled");
                               return c.ret(0u);
                           }
                           c.note(zoneNameAt(p));
                           c.ret(zoneAt(p));
                       }};

// --- blips -----------------------------------------------------------------------------

MapState::Blip& newBlip(Call& c, std::uint32_t style) {
    MapState& map = c.game.state<MapState>();
    MapState::Blip b;
    // The counter only goes up, so the handle of an erased blip is not given to a later one by
    // this function.
    b.handle = map.nextBlip++;
    b.style = style;
    b.createdFrame = c.game.frameNumber();
    ++map.blipsCreated;
    // The map holds a copy of b. Callers fill in position and entity through the returned
    // reference; a change to b after this point would be lost.
    return map.blips.emplace(b.handle, b).first->second;
}

const Register blipAtCoords{0x554D9D53F696D002, "blip at coords", {"ufff"}, 'i', [](Call& c) {
                                // Asked before newBlip, so a fault uses up no handle and leaves
                                // blipsCreated as it was.
                                if (zeroHandleStrikes(c.game)) return c.note("fault: no blip");
                                MapState::Blip& b = newBlip(c, c.u(0));
                                b.position = c.pos(1);
                                c.note("blip " + std::to_string(b.handle) + " at " + describe(b.position));
                                c.ret(b.handle);
                            }};

const Register blipOnEntity{0x23F74C2FDA6E7C61, "blip on entity", {"ui"}, 'i', [](Call& c) {
                                Position at;
                                // The entity is tested before the fault, so a call for a missing
                                // entity is answered with 0 and never asks it.
                                if (!entityBlipPosition(c.game, c.i(1), at)) {
                                    c.note("no such entity: no blip");
                                    return c.ret(0);
                                }
                                if (zeroHandleStrikes(c.game)) return c.note("fault: no blip");
                                MapState::Blip& b = newBlip(c, c.u(0));
                                // This ties the blip to the entity: from now on liveBlip reads the
                                // position anew and erases the blip when the entity has none.
                                b.entity = c.i(1);
                                b.position = at;
                                c.note("blip " + std::to_string(b.handle) + " on entity " +
                                       std::to_string(b.entity));
                                c.ret(b.handle);
                            }};

// A blip on an entity goes with the entity, at once.
MapState::Blip* liveBlip(Game& game, std::int32_t handle) {
    MapState& map = game.state<MapState>();
    auto it = map.blips.find(handle);
    if (it == map.blips.end()) return nullptr;
    // One call does two jobs: on success it writes the entity's present position straight into the
    // blip, and on failure it shows that the entity is gone. Entity 0 stands for a blip at fixed
    // coordinates, which is left alone.
    if (it->second.entity != 0 && !entityBlipPosition(game, it->second.entity, it->second.position)) {
        // Ends any pointer or iterator to this blip, so nothing obtained before a call to liveBlip
        // may be used after it without a new look-up.
        map.blips.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Adds a note to liveBlip's answer, for calls that need the blip. The existence query uses
// liveBlip directly, since a missing blip is an ordinary answer there.
MapState::Blip* existingBlip(Call& c, std::int32_t handle) {
    MapState::Blip* b = liveBlip(c.game, handle);
    if (b == nullptr) c.note("no such blip");
    return b;
}

const Register blipSprite{0x74F74D3207ED525C, "set blip sprite", {"iui"}, '-', [](Call& c) {
                              if (MapState::Blip* b = existingBlip(c, c.i(0))) b->sprite = c.u(1);
                          }};

const Register blipName{0x9CB1A1623062F402, "set blip name", {"iv"}, '-', [](Call& c) {
                            MapState::Blip* b = existingBlip(c, c.i(0));
                            if (b == nullptr) return;
                            // The raw argument is kept beside the text because presentMap resolves
                            // it again each frame, so the shown name follows the string behind it.
                            b->nameString = c.raw(1);
                            b->name = c.game.state<HostStrings>().resolve(c.game, b->nameString);
                            c.note("name \"" + b->name + "\"");
                        }};

// Asking can itself erase the blip: if its entity has gone since the last look, liveBlip drops it
// now and the answer is false.
const Register blipExists{0xCD82FA174080B3B1, "does blip exist", {"i"}, 'b', [](Call& c) {
                              c.ret(liveBlip(c.game, c.i(0)) != nullptr);
                          }};

// Takes a pointer to the handle, not the handle, because the caller's variable is written as well,
// even when no such blip was found.
const Register removeBlip{0xF2C3C9DA47AAA54A, "remove blip", {"p"}, '-', [](Call& c) {
                              auto* handle = c.ptr<std::int32_t>(0);
                              if (handle == nullptr) return c.game.violation("remove blip without a handle");
                              MapState& map = c.game.state<MapState>();
                              // A blip whose entity has gone is erased inside this test already,
                              // so it is not counted in blipsRemoved.
                              if (existingBlip(c, *handle) != nullptr) {
                                  // Reads the handle through the caller's pointer, so it has to
                                  // come before that is set to 0.
                                  map.blips.erase(*handle);
                                  ++map.blipsRemoved;
                              }
                              // As the game does: the handle it was given is cleared.
                              *handle = 0;
                          }};

// --- scenario points -------------------------------------------------------------------

const Register createScenarioPoint{
    0x94B745CE41DB58A1, "create scenario point", {"uffffiii"}, 'i', [](Call& c) {
        if (zeroHandleStrikes(c.game)) return c.note("fault: no scenario point");
        MapState& map = c.game.state<MapState>();
        MapState::ScenarioPoint point;
        point.handle = map.nextScenarioPoint++;
        point.type = c.u(0);
        point.position = c.pos(1);
        // The position takes arguments 1 to 3, which puts the heading at 4. The three integers
        // after it are not read.
        point.heading = c.f(4);
        map.scenarioPoints.emplace(point.handle, point);
        c.note("point " + std::to_string(point.handle) + " type " + hexText(point.type) + " at " +
               describe(point.position));
        c.ret(point.handle);
    }};

const Register removeScenarioPoint{0x81948DFE4F5A0283, "remove scenario point", {"i"}, '-', [](Call& c) {
                                       MapState& map = c.game.state<MapState>();
                                       auto it = map.scenarioPoints.find(c.i(0));
                                       if (it == map.scenarioPoints.end()) return c.note("no such point");
                                       // Copied before the erase, which ends the entry that it
                                       // refers to.
                                       map.removedScenarioPoints.push_back(it->second);
                                       map.scenarioPoints.erase(it);
                                   }};

const Register scenarioPointCoords{0xA8452DD321607029, "scenario point coords", {"ii"}, 'P', [](Call& c) {
                                       const MapState::ScenarioPoint* point =
                                           c.game.state<MapState>().scenarioPoint(c.i(0));
                                       if (point == nullptr) {
                                           c.note("no such point");
                                           return c.ret(Position{});
                                       }
                                       c.ret(point->position);
                                   }};

// Scenario blocking areas.

void removeArea(Game& game, MapState::BlockingArea& area) {
    // The entry stays in the map, so scriptBlockingAreas still lists it after removal. Both
    // callers test the flag first, which keeps a removal from being recorded twice.
    area.removed = true;
    game.state<PlayerRecord>().add(game.frameNumber(), game.clockMs(),
                                   std::string(area.otherScript ? "another script's" : "the plug-in's") +
                                       " scenario blocking area " + std::to_string(area.handle) +
                                       " is removed");
}

// Reaches the areas of other scripts too, as the loop does not look at otherScript. Since
// removeArea only sets a flag, the map can be walked while its areas are removed.
// everyAreaRemovals counts the calls, including those that find nothing left to remove.
const Register removeEveryArea{
    0xD37401D78A929A49, "remove every scenario blocking area", {""}, '-', [](Call& c) {
        MapState& map = c.game.state<MapState>();
        ++map.everyAreaRemovals;
        for (auto& [handle, area] : map.blockingAreas)
            if (!area.removed) removeArea(c.game, area);
    }};

// (from, to, 0, 6) -> handle
const Register addArea{
    0x1B5C85C612E5256E, "add scenario blocking area", {"ffffffii"}, 'i', [](Call& c) {
        // Not among the zero-handle fault's creations: the soak's course stays as its seeds know it.
        MapState& map = c.game.state<MapState>();
        // Tested before the counter moves, so a refusal uses up no handle.
        if (map.refuseBlockingAreas) return c.note("refused: no area");
        // Each corner takes three arguments, so the second starts at 3 and the two integers are 6
        // and 7.
        MapState::BlockingArea area{map.nextBlockingArea++, c.pos(0), c.pos(3), c.i(6), c.i(7)};
        map.blockingAreas.emplace(area.handle, area);
        c.note("area " + std::to_string(area.handle));
        c.ret(area.handle);
    }};

// Presence in the map is not enough, because a removed area keeps its entry; liveBlockingArea
// tests the flag as well.
const Register areaExists{0x91A5F9CBEBB9D936, "scenario blocking area exists", {"i"}, 'b', [](Call& c) {
                              c.ret(c.game.state<MapState>().liveBlockingArea(c.i(0)) != nullptr);
                          }};

// (handle, false)
const Register removeOneArea{0x31D16B74C6E29D66, "remove scenario blocking area", {"ib"}, '-', [](Call& c) {
                                 MapState& map = c.game.state<MapState>();
                                 auto it = map.blockingAreas.find(c.i(0));
                                 // A second removal of the same area ends here: the entry is
                                 // found, but its flag is set.
                                 if (it == map.blockingAreas.end() || it->second.removed)
                                     return c.note("no such area");
                                 removeArea(c.game, it->second);
                             }};

// The map draws every frame: blips on entities follow them, names are read again.
const FrameSystem presentMap{FramePhase::Present, 20, [](Game& g) {
                                 MapState& map = g.state<MapState>();
                                 auto& strings = g.state<HostStrings>();
                                 // The handles are copied first because liveBlip may erase the
                                 // blip being visited, which would break a loop running over
                                 // map.blips itself.
                                 std::vector<std::int32_t> handles;
                                 for (const auto& [handle, b] : map.blips)
                                     handles.push_back(handle);
                                 for (std::int32_t handle : handles) {
                                     MapState::Blip* b = liveBlip(g, handle);
                                     // Null if liveBlip has just dropped the blip; a nameString of
                                     // 0 means there is no string to read again.
                                     if (b != nullptr && b->nameString != 0)
                                         b->name = strings.resolve(g, b->nameString);
                                 }
                             }};

} // namespace

// Towns come first: the first one in table order within townRadius, edge included, gives the name,
// even if a district centre is nearer. Otherwise the nearest district does, and on a tie the
// earlier one stays. For (0, 0) the nearest town, valentine, is about 740 away; with a smaller
// townRadius, heartlands wins at about 335 against greatplains at about 1204. The result is never
// null.
const char* zoneNameAt(const Position& p) {
    for (const NamedPlace& town : towns)
        if (planeDistance(p, town) <= townRadius) return town.name;
    const NamedPlace* best = &districts[0];
    for (const NamedPlace& d : districts)
        if (planeDistance(p, d) < planeDistance(p, *best)) best = &d;
    return best->name;
}

// The hash is taken from the table's name, so renaming a place there changes the number scripts
// receive for it.
std::uint32_t zoneAt(const Position& p) {
    return joaat(zoneNameAt(p));
}

const MapState::BlockingArea* MapState::liveBlockingArea(std::int32_t handle) const {
    auto it = blockingAreas.find(handle);
    return it == blockingAreas.end() || it->second.removed ? nullptr : &it->second;
}

// Leaves out other scripts' areas but not removed ones, so a caller that wants live areas must
// look at the flag. The pointers lead into the map and last as long as their entries.
std::vector<const MapState::BlockingArea*> MapState::scriptBlockingAreas() const {
    std::vector<const BlockingArea*> out;
    for (const auto& [handle, area] : blockingAreas)
        if (!area.otherScript) out.push_back(&area);
    return out;
}

// A plain look-up: unlike liveBlip it neither moves nor erases anything, so it can still return a
// blip whose entity has gone since the last refresh.
const MapState::Blip* MapState::blip(std::int32_t handle) const {
    auto it = blips.find(handle);
    return it == blips.end() ? nullptr : &it->second;
}

// Compares stored positions in the plane, edge included: a blip 3 and 4 units off along the two
// axes is at distance 5 and is found with a tolerance of 5. A blip on an entity counts where
// liveBlip last put it.
std::vector<const MapState::Blip*> MapState::blipsNear(const Position& p, float tolerance) const {
    std::vector<const Blip*> out;
    for (const auto& [handle, b] : blips) {
        const float dx = b.position.x - p.x, dy = b.position.y - p.y;
        if (std::sqrt(dx * dx + dy * dy) <= tolerance) out.push_back(&b);
    }
    return out;
}

// Entity 0 matches the blips that are tied to no entity.
std::vector<const MapState::Blip*> MapState::blipsOnEntity(std::int32_t entity) const {
    std::vector<const Blip*> out;
    for (const auto& [handle, b] : blips)
        if (b.entity == entity) out.push_back(&b);
    return out;
}

// Removed points are not found here, as their entries have moved to removedScenarioPoints.
const MapState::ScenarioPoint* MapState::scenarioPoint(std::int32_t handle) const {
    auto it = scenarioPoints.find(handle);
    return it == scenarioPoints.end() ? nullptr : &it->second;
}

} // namespace sim
