// Scenario points in use: the player picks up the bucket at a pick-up point, puts it down at a
// put-down point, fills it in place, and the scenario the player is in. Also the object in the
// player's hand and the release and deletion of an object the script no longer needs.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/map_state.h"
#include "sim/player_record.h"
#include "sim/task_state.h"

namespace sim {

namespace {

Activity::Outcome outcomeOf(std::uint32_t type) {
    if (type == joaat("WORLD_HUMAN_BUCKET_PICKUP_EMPTY") || type == joaat("WORLD_HUMAN_BUCKET_PICKUP_FULL"))
        return Activity::Outcome::PickUpBucket;
    if (type == joaat("WORLD_HUMAN_BUCKET_PUT_DOWN_EMPTY") ||
        type == joaat("WORLD_HUMAN_BUCKET_PUT_DOWN_FULL"))
        return Activity::Outcome::PutDownBucket;
    return Activity::Outcome::None;
}

void recordPlayer(Game& game, std::int32_t ped, const std::string& text) {
    if (ped == entities(game).playerHandle)
        game.state<PlayerRecord>().add(game.frameNumber(), game.clockMs(), text);
}

const Register pointExists{0x841475AC96E794D1, "scenario point exists", {"i"}, 'b', [](Call& c) {
                               c.ret(c.game.state<MapState>().scenarioPoint(c.i(0)) != nullptr);
                           }};

// (ped, point, 0, 1000, 1, 0, 0, 0, -1.0, 0): the pick-up puts the bucket into the hand once it
// has run, the put-down puts it out of the hand onto the ground at the point.
const Register usePoint{
    0xCCDAE6324B6A821C, "ped uses scenario point", {"iiiiiiiifi"}, '-', [](Call& c) {
        EntityState& world = entities(c.game);
        TaskState& tasks = c.game.state<TaskState>();
        const MapState::ScenarioPoint* point = c.game.state<MapState>().scenarioPoint(c.i(1));
        if (point == nullptr) return c.note("no such point");
        Entity* ped = world.find(c.i(0));
        if (ped == nullptr) return c.note("no ped " + std::to_string(c.i(0)));
        Activity a;
        a.kind = Activity::Kind::Scenario;
        a.scenario = point->type;
        a.outcome = outcomeOf(point->type);
        a.at = point->position;
        const bool hasBucket = ped->weapon == weaponBucket;
        std::uint32_t ms = tasks.otherScenarioMs;
        if (a.outcome == Activity::Outcome::PickUpBucket) {
            if (hasBucket) return c.note("already has the bucket in hand");
            ms = tasks.pickUpMs;
        } else if (a.outcome == Activity::Outcome::PutDownBucket) {
            if (!hasBucket) return c.note("has no bucket to put down");
            ms = tasks.putDownMs;
        }
        a.untilMs = c.game.clockMs() + ms;
        const std::string what = world.names.describe(point->type);
        startActivity(c.game, ped->handle, std::move(a));
        recordPlayer(c.game, ped->handle, "begins " + what);
        c.note(describeEntity(world, ped->handle) + ": " + what + " for " + std::to_string(ms) + " ms");
    }};

// (ped, scenario, 2000, 1, scenario, -1.0, 0): the scenario in place, for a while.
const Register inPlace{
    0x524B54361229154F, "ped starts scenario in place", {"iuiiufi"}, '-', [](Call& c) {
        EntityState& world = entities(c.game);
        TaskState& tasks = c.game.state<TaskState>();
        Entity* ped = world.find(c.i(0));
        if (ped == nullptr) return c.note("no ped " + std::to_string(c.i(0)));
        Activity a;
        a.kind = Activity::Kind::Scenario;
        a.scenario = c.u(1);
        a.at = ped->position;
        const std::uint32_t ms =
            c.u(1) == joaat("WORLD_HUMAN_BUCKET_FILL") ? tasks.fillMs : tasks.otherScenarioMs;
        a.untilMs = c.game.clockMs() + ms;
        a.neverEnds = scenarioNeverEndsStrikes(c.game);
        const std::string what = world.names.describe(c.u(1));
        startActivity(c.game, ped->handle, std::move(a));
        recordPlayer(c.game, ped->handle, "begins " + what);
        c.note(describeEntity(world, ped->handle) + ": " + what + " for " + std::to_string(ms) + " ms");
    }};

const Register currentScenario{0x2D0571BB55879DA2, "ped's scenario", {"i"}, 'u', [](Call& c) {
                                   const std::uint32_t scenario =
                                       c.game.state<TaskState>().scenarioOf(c.i(0));
                                   if (scenario != 0) c.note(entities(c.game).names.describe(scenario));
                                   c.ret(scenario);
                               }};

// (ped, 0)
const Register objectInHand{0x3B390A939AF0B5FC, "object in ped's hand", {"ii"}, 'i', [](Call& c) {
                                const std::int32_t object = c.game.state<TaskState>().objectInHand(c.i(0));
                                if (object != 0) c.note(describeEntity(entities(c.game), object));
                                c.ret(object);
                            }};

// (object, 0, 0): no longer the script's; it stays in the world.
const Register release{0xF66F820909453B8C, "release object from script", {"iii"}, '-', [](Call& c) {
                           EntityState& world = entities(c.game);
                           if (!world.exists(c.i(0))) return c.note("no entity " + std::to_string(c.i(0)));
                           c.game.state<TaskState>().releasedObjects.push_back(c.i(0));
                           c.note(describeEntity(world, c.i(0)));
                       }};

// (pointer to the handle): the object goes and, as the game does, the handle is set to 0.
const Register remove{0x4CD38C78BD19A497, "delete object", {"p"}, '-', [](Call& c) {
                          auto* handle = c.ptr<std::int32_t>(0);
                          if (handle == nullptr) return c.game.violation("delete object without a handle");
                          EntityState& world = entities(c.game);
                          if (*handle == world.playerHandle) return c.game.violation("deletes the player");
                          if (!world.exists(*handle)) return c.note("no entity " + std::to_string(*handle));
                          c.note(describeEntity(world, *handle));
                          for (auto& [ped, object] : c.game.state<TaskState>().inHand)
                              if (object == *handle) object = 0;
                          world.remove(*handle);
                          c.game.state<TaskState>().deletedObjects.push_back(*handle);
                          *handle = 0;
                      }};

} // namespace
} // namespace sim
