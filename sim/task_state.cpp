/*
 * Moves peds through their activities, one frame at a time. startActivity stores an Activity under
 * the ped's handle; runActivities then advances it through runActivity and, for sequences,
 * runStep, until one of them reports the end and the entry is erased. endActivity is the other way
 * out, for activities cut short. Objects in hand are kept apart in TaskState::inHand, since a
 * bucket outlasts the scenario that handed it over; its entry, the attachment and the ped's weapon
 * value have to change together. What happens is written to the PlayerRecord, for the player's ped
 * alone.
 */
#include "sim/task_state.h"

#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/player_motion.h"
#include "sim/player_record.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Where the bucket hangs from the hand, in the player's frame.
const Position bucketInHand{0.3f, 0.15f, -0.45f};
// Where something dropped lands: in front of the feet.
constexpr float dropAhead = 0.8f;
// A bucket lying this close to a pick-up point is the one the scenario picks up.
constexpr float bucketReach = 2.5f;

// The signed difference keeps this right when the 32-bit clock wraps: with now 0xFFFFFFF0 and
// until 0x10 it is -32, so not reached, where a plain now >= until would say it was. It holds for
// spans below about 24 days.
bool reached(std::uint32_t now, std::uint32_t until) {
    return static_cast<std::int32_t>(now - until) >= 0;
}

// Other peds go through the same code, but their doings are dropped here, so callers need not
// check.
void record(Game& game, std::int32_t ped, const std::string& text) {
    if (ped != entities(game).playerHandle) return;
    game.state<PlayerRecord>().add(game.frameNumber(), game.clockMs(), text);
}

std::string nameOf(const EntityState& world, std::uint32_t hash) {
    return world.names.describe(hash);
}

// Puts an object down on the ground in front of the ped, out of its hand.
void dropInFront(EntityState& world, const Entity& ped, std::int32_t object) {
    // The object may have been deleted while it was held; then nothing is left to put down.
    // Callers erase the inHand entry themselves.
    Entity* o = world.find(object);
    if (o == nullptr) return;
    world.detach(object);
    const Position ahead = rotateByHeading(Position{0.0f, dropAhead, 0.0f}, ped.heading);
    const float x = ped.position.x + ahead.x, y = ped.position.y + ahead.y;
    // Where the terrain knows no ground height, the ped's own height is used instead.
    o->position = Position{x, y, world.terrain.groundHeight(x, y).value_or(ped.position.z)};
}

void bucketToHand(Game& game, Entity& ped, const Position& point) {
    EntityState& world = entities(game);
    TaskState& tasks = game.state<TaskState>();
    const std::uint32_t model = joaat(bucketModel);
    std::int32_t bucket = 0;
    for (auto& [handle, e] : world.entities) {
        // A bucket attached to something is in use and must not be taken away from its holder.
        if (e.kind != EntityKind::Object || e.model != model || e.attachedTo != 0) continue;
        const float dx = e.position.x - point.x, dy = e.position.y - point.y;
        // Compares squares over the ground plane, ignoring height: 1.5 m by 2 m gives 6.25,
        // exactly the limit of 2.5 squared, and still counts. The first match is taken, not the
        // nearest.
        if (dx * dx + dy * dy <= bucketReach * bucketReach) {
            bucket = handle;
            break;
        }
    }
    // With no bucket lying near, one is made at the point, so the pick-up does not fail for want
    // of an object.
    if (bucket == 0) bucket = world.addObject(model, point, ped.heading).handle;
    world.find(bucket)->visible = true;
    world.attach(bucket, ped.handle, bucketInHand);
    ped.weapon = weaponBucket;
    tasks.inHand[ped.handle] = bucket;
    record(game, ped.handle, "the bucket is in hand");
}

void bucketOutOfHand(Game& game, Entity& ped, const Position& at) {
    EntityState& world = entities(game);
    TaskState& tasks = game.state<TaskState>();
    // Comes before the lookup, so the ped ends up unarmed even when no object is noted as in its
    // hand.
    ped.weapon = weaponUnarmed;
    auto it = tasks.inHand.find(ped.handle);
    if (it == tasks.inHand.end()) return;
    if (Entity* bucket = world.find(it->second)) {
        world.detach(bucket->handle);
        bucket->position = Position{at.x, at.y, world.terrain.groundHeight(at.x, at.y).value_or(at.z)};
    }
    tasks.inHand.erase(it);
    record(game, ped.handle, "the bucket is put down");
}

// Reached only when a scenario runs its full time. One cut short by endActivity has no outcome: a
// pick-up broken off halfway gives no bucket.
void finishScenario(Game& game, Entity& ped, const Activity& a) {
    switch (a.outcome) {
    case Activity::Outcome::PickUpBucket:
        bucketToHand(game, ped, a.at);
        break;
    case Activity::Outcome::PutDownBucket:
        bucketOutOfHand(game, ped, a.at);
        break;
    case Activity::Outcome::None:
        record(game, ped.handle, "ends " + nameOf(entities(game), a.scenario));
        break;
    }
}

// Resets the per-step state and starts the clock that time limits count from. For a clip it also
// sets the ped's animation fields, which runStep then watches to see whether the clip still plays.
void beginStep(Game& game, Entity& ped, Activity& a, const TaskStep& s) {
    a.stepBegun = true;
    a.stepStartedMs = game.clockMs();
    a.inScenario = false;
    if (s.kind == TaskStep::Kind::Clip && s.dictionaryLoaded) {
        ped.animDictionary = s.dictionary;
        ped.animClip = s.clip;
        ped.animStartedMs = game.clockMs();
        ped.animDuration = s.duration;
        // Bit 0 of the flags makes the clip loop.
        ped.animLooped = (s.flags & 1) != 0;
        ped.animRate = 1.0f;
        record(game, ped.handle, "plays " + s.clip);
    }
}

// One frame of the running step; true when it is done.
bool runStep(Game& game, Entity& ped, Activity& a, TaskStep& s) {
    EntityState& world = entities(game);
    const TaskState& tasks = game.state<TaskState>();
    const std::uint32_t now = game.clockMs();
    const std::uint32_t elapsed = now - a.stepStartedMs;
    // Distance for this frame: at 1.5 m/s, a frame of 16 ms gives 0.024 m.
    const float metres = tasks.walkSpeed * static_cast<float>(game.frameMs()) / 1000.0f;
    switch (s.kind) {
    case TaskStep::Kind::WalkTo:
        // The radius has a floor of 5 cm, so a step that asks for 0 can still arrive.
        if (stepTowards(world, ped, s.target.x, s.target.y, metres, std::max(s.within, 0.05f))) {
            ped.heading = normaliseHeading(s.heading);
            return true;
        }
        // A timeMs of 0 sets no limit. After giving up, the ped keeps the heading it walked with,
        // and the sequence goes on as if it had arrived.
        return s.timeMs > 0 && elapsed >= s.timeMs; // gives up where it got to
    case TaskStep::Kind::TurnTo: {
        const Entity* other = world.find(s.entity);
        // With the entity gone there is nothing to face, so the step counts as done and does not
        // hold up the sequence.
        if (other == nullptr) return true;
        const Position there = world.positionOf(*other);
        const float wanted = headingTowards(ped.position, there.x, there.y);
        float turn = normaliseHeading(wanted - ped.heading);
        // Picks the shorter way round: from 10 to 350 degrees the difference is 340, which becomes
        // -20. From 350 to 10 it normalises to 20 and stays.
        if (turn > 180.0f) turn -= 360.0f;
        const float most = tasks.turnDegreesPerSecond * static_cast<float>(game.frameMs()) / 1000.0f;
        // Snaps to the wanted heading once the rest fits into this frame, so the ped does not
        // swing past it and back.
        if (std::fabs(turn) <= most) {
            ped.heading = wanted;
            return true;
        }
        ped.heading = normaliseHeading(ped.heading + (turn > 0.0f ? most : -most));
        return s.timeMs > 0 && elapsed >= s.timeMs;
    }
    case TaskStep::Kind::Clip:
        // A clip whose dictionary was not loaded was never started by beginStep, so its step ends
        // at once.
        return !s.dictionaryLoaded || !world.playingClip(game, ped.handle, s.dictionary, s.clip);
    case TaskStep::Kind::ScenarioAt:
        // Two stages share this step: walking to the point, then staying there. The time counts
        // from arrival, so a ped arriving at 10000 ms with the default of 2500 ends at 12500.
        // scenarioOf reports the scenario only in the second stage.
        if (!a.inScenario) {
            if (!stepTowards(world, ped, s.target.x, s.target.y, metres, 0.1f)) return false;
            ped.heading = normaliseHeading(s.heading);
            a.inScenario = true;
            a.untilMs = now + tasks.otherScenarioMs;
            record(game, ped.handle, "begins " + nameOf(world, s.scenario));
            return false;
        }
        if (!reached(now, a.untilMs)) return false;
        record(game, ped.handle, "ends " + nameOf(world, s.scenario));
        return true;
    }
    return true;
}

// One frame of a ped's activity; false once it has ended.
bool runActivity(Game& game, Entity& ped, Activity& a) {
    const TaskState& tasks = game.state<TaskState>();
    const std::uint32_t now = game.clockMs();
    switch (a.kind) {
    case Activity::Kind::None:
        return false;
    case Activity::Kind::Scenario:
        if (a.neverEnds || !reached(now, a.untilMs)) return true;
        finishScenario(game, ped, a);
        return false;
    case Activity::Kind::Sequence:
        // Covers a sequence performed without steps.
        if (a.step >= a.steps.size()) return false;
        if (!a.stepBegun) beginStep(game, ped, a, a.steps[a.step]);
        if (runStep(game, ped, a, a.steps[a.step])) {
            // The index stays on the last step, so progressOf and scenarioOf keep reporting it as
            // running.
            if (a.neverEnds && a.step + 1 >= a.steps.size()) return true;
            ++a.step;
            a.stepBegun = false;
            a.inScenario = false;
            if (a.step >= a.steps.size()) {
                record(game, ped.handle, "finishes the task sequence");
                return false;
            }
            // The next step begins in the same frame: a clip step plays as soon as it is reached.
            beginStep(game, ped, a, a.steps[a.step]);
        }
        return true;
    case Activity::Kind::Holding: {
        // Looked up anew on each frame; a null result means only the time can end the holding.
        const Input::Control* leave = game.state<Input>().find(tasks.leaveControl);
        // A press that began after the find was shown, even one already let go (a one-frame tap
        // is up again before the world moves on).
        const bool left = !a.puttingAway && leave != nullptr && leave->presses > 0 &&
                          static_cast<std::int32_t>(leave->downSinceMs - a.startedMs) > 0;
        // While puttingAway is set the leave control is ignored, and untilMs is the put-away time
        // that endActivity set.
        if (!left && !reached(now, a.untilMs)) return true;
        EntityState& world = entities(game);
        dropInFront(world, ped, a.object);
        game.state<TaskState>().inHand.erase(ped.handle);
        record(game, ped.handle, left ? "puts the find away (leave control)" : "puts the find away");
        return false;
    }
    }
    return false;
}

void runActivities(Game& game) {
    TaskState& tasks = game.state<TaskState>();
    EntityState& world = entities(game);
    // runActivity must not erase from the activities map itself: the loop holds an iterator to the
    // running entry and erases it on a false result. A ped that no longer exists loses its
    // activity here.
    for (auto it = tasks.activities.begin(); it != tasks.activities.end();) {
        Entity* ped = world.find(it->first);
        if (ped == nullptr || !runActivity(game, *ped, it->second))
            it = tasks.activities.erase(it);
        else
            ++it;
    }
}

// After the controls (-100) and the player's own walking (0).
const FrameSystem activities{FramePhase::Advance, 10, runActivities};

} // namespace

std::string TaskStep::describe() const {
    switch (kind) {
    case Kind::WalkTo:
        return "walk to " + formatPosition(target);
    case Kind::TurnTo:
        return "turn to entity " + std::to_string(entity);
    case Kind::Clip:
        return "clip " + clip;
    case Kind::ScenarioAt:
        return "scenario at " + formatPosition(target);
    }
    return "?";
}

TaskState::TaskState() : leaveControl(joaat("INPUT_CONTEXT_B")) {}

const Activity* TaskState::activityOf(std::int32_t ped) const {
    auto it = activities.find(ped);
    return it == activities.end() ? nullptr : &it->second;
}

std::int32_t TaskState::progressOf(std::int32_t ped) const {
    const Activity* a = activityOf(ped);
    // A finished step index is checked too, so callers can use the result as an index into steps.
    if (a == nullptr || a->kind != Activity::Kind::Sequence || a->step >= a->steps.size()) return -1;
    return static_cast<std::int32_t>(a->step);
}

std::uint32_t TaskState::scenarioOf(std::int32_t ped) const {
    const Activity* a = activityOf(ped);
    if (a == nullptr) return 0;
    if (a->kind == Activity::Kind::Scenario) return a->scenario;
    // inScenario is false while the ped still walks to the point, which gives 0.
    if (a->kind == Activity::Kind::Sequence && a->inScenario && a->step < a->steps.size())
        return a->steps[a->step].scenario;
    return 0;
}

bool TaskState::holding(std::int32_t ped) const {
    const Activity* a = activityOf(ped);
    return a != nullptr && a->kind == Activity::Kind::Holding;
}

std::int32_t TaskState::objectInHand(std::int32_t ped) const {
    auto it = inHand.find(ped);
    return it == inHand.end() ? 0 : it->second;
}

void startActivity(Game& game, std::int32_t ped, Activity activity) {
    TaskState& tasks = game.state<TaskState>();
    // The reason "interrupted" matters: endActivity tests for it and skips the put-away delay, so
    // the entry is gone before the new activity takes its place.
    if (tasks.activityOf(ped) != nullptr) endActivity(game, ped, "interrupted");
    activity.startedMs = game.clockMs();
    tasks.activities[ped] = std::move(activity);
}

void endActivity(Game& game, std::int32_t ped, const std::string& why) {
    TaskState& tasks = game.state<TaskState>();
    EntityState& world = entities(game);
    Entity* e = world.find(ped);
    // Done even when the ped has no activity, as a clip can play on the ped directly.
    if (e != nullptr) {
        e->animClip.clear();
        e->animDictionary.clear();
        e->animLooped = false;
    }
    auto it = tasks.activities.find(ped);
    if (it == tasks.activities.end()) return;
    // With a put-away time set, the find stays in hand and runActivity drops it when untilMs
    // comes. Ending it again meanwhile does not extend the time: ended at 5000 with putAwayMs 700,
    // it goes at 5700 even if ended again at 5300.
    if (it->second.kind == Activity::Kind::Holding && tasks.putAwayMs > 0 && why != "interrupted") {
        if (!it->second.puttingAway) {
            it->second.puttingAway = true;
            it->second.untilMs = game.clockMs() + tasks.putAwayMs;
        }
        return;
    }
    // Moved out before the erase, since the code below still needs its object and scenario.
    const Activity a = std::move(it->second);
    tasks.activities.erase(it);
    if (e == nullptr) return;
    switch (a.kind) {
    case Activity::Kind::Holding:
        dropInFront(world, *e, a.object);
        tasks.inHand.erase(ped);
        record(game, ped, "puts the find away (" + why + ")");
        break;
    case Activity::Kind::Scenario:
        record(game, ped, nameOf(world, a.scenario) + " cut short (" + why + ")");
        break;
    case Activity::Kind::Sequence:
        record(game, ped, "task sequence cut short (" + why + ")");
        break;
    case Activity::Kind::None:
        break;
    }
}

bool addStep(Game& game, const TaskStep& step) {
    TaskState& tasks = game.state<TaskState>();
    // Building 0 matches no entry, as handles start at 1, so steps added while no sequence is open
    // are refused.
    auto it = tasks.sequences.find(tasks.building);
    if (it == tasks.sequences.end()) return false;
    it->second.steps.push_back(step);
    return true;
}

bool knockBucketOutOfHand(Game& game) {
    EntityState& world = entities(game);
    TaskState& tasks = game.state<TaskState>();
    Entity& player = world.player();
    // The weapon value decides, not inHand, which may hold a find instead.
    if (player.weapon != weaponBucket) return false;
    // Ended first, so a put-down under way cannot finish later and report the same bucket as put
    // down.
    if (tasks.activityOf(player.handle) != nullptr) endActivity(game, player.handle, "knocked over");
    player.weapon = weaponUnarmed;
    auto it = tasks.inHand.find(player.handle);
    if (it != tasks.inHand.end()) {
        dropInFront(world, player, it->second);
        tasks.inHand.erase(it);
    }
    record(game, player.handle, "the bucket is knocked out of hand");
    return true;
}

} // namespace sim
