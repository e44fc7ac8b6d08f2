/*
 * Judges the simulated game after each frame and gives the first broken invariant as a line of
 * text, or nothing. The checks compare the plug-in's own objects, reached through
 * rs::processObjects(), with the state of the game. They share members that earlier checks update
 * for later ones, so the order in check() matters, and they have to run every frame to keep their
 * timers and counts right. Most breaches are reported at once, but wrong blips and prompts must
 * last a while first. The constructor reads settings, texts and interactions, so the plug-in must
 * have finished starting.
 */
#include "tools/soak_watch.h"

#include "activity/bucket_interaction.h"
#include "activity/gold_pan_interaction.h"
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "plugin/process_objects.h"
#include "robbery/rob_player_task.h"
#include "robbery/robbery_interaction.h"
#include "sim/core_state.h"
#include "sim/decorators.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/ped_state.h"
#include "sim/player_conditions.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"
#include "sim/task_state.h"
#include "speech/playables.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tool {

namespace {

// How long an invariant that the plug-in restores in its next update may be off: the check runs
// after every scriptWait, and the next update can be seconds away (building a station waits for
// over two seconds, and for its prop set to load).
constexpr int graceFrames = 3;
constexpr std::uint32_t graceMs = 15000;
// After a station goes, time for what it leaves to be let go of before the objects are counted.
constexpr std::uint32_t settleMs = 3000;
// Longer than a test conversation lasts at most: two lines of 30 s each and their pauses.
constexpr std::uint32_t conversationWindowLengthMs = 2 * rs::AsyncConversation::itemLimitMs + 5000;
// After a robbery ends, time for its robbers and group to be let go of.
constexpr std::uint32_t robberyCleanUpMs = 2000;
constexpr const char* findItems[] = {"provision_gold_nugget", "provision_goldtooth", "provision_silvertooth"};

std::string text(const char* key) {
    return rs::langFile().getString(key);
}

bool isFindItem(std::uint32_t item) {
    for (const char* name : findItems)
        if (sim::joaat(name) == item) return true;
    return false;
}

std::string itemName(std::uint32_t item) {
    return sim::itemDisplayName(item);
}

} // namespace

// Both limits must be passed, as one long wait of the script can use up the time within a single
// frame. Something wrong since 1000 ms is reported at the fourth check in a row or later, once the
// clock is past 16000. One good check starts the count again, so this has to be called in good
// frames too.
bool SoakWatch::Lasting::lasts(bool off, std::uint32_t nowMs) {
    if (!off) {
        frames = 0;
        return false;
    }
    if (frames++ == 0) sinceMs = nowMs;
    return frames > graceFrames && nowMs - sinceMs > graceMs;
}

std::string LiveObjects::describe() const {
    return "prompts " + std::to_string(prompts) + ", scenario points " + std::to_string(scenarioPoints) +
           ", blips " + std::to_string(blips) + ", peds " + std::to_string(peds) + ", objects " +
           std::to_string(objects) + ", prop sets " + std::to_string(propsets) + ", sequences " +
           std::to_string(sequences) + ", groups " + std::to_string(groups) + ", conversations " +
           std::to_string(conversations) + (objectModels.empty() ? "" : " (objects: " + objectModels + ")") +
           (pointTypes.empty() ? "" : " (points: " + pointTypes + ")");
}

SoakWatch::SoakWatch(sim::Game& game) : game_(game) {
    blipsMode_ = rs::processObjects().settings->getInt("BlipsMode");
    spotBlipName_ = text("blips.rillstone");
    bucketBlipName_ = text("prompts.bucket");
    cradleBlipName_ = text("prompts.gold_pan");
    // The callbacks registered here and in watchCoverage hold plain pointers to the interactions,
    // so those must not be destroyed or replaced while this watch is in use.
    watchInteractions();
    watchCoverage();
    startLabel_ = text("prompts.create_station");
    surrenderLabel_ = text("prompts.surrender");
    // Both clocks start now; otherwise the first checkWaits could take the whole of start-up for
    // one frame.
    progressLastMs_ = lastFrameMs_ = now();
    // checkProgress takes sweep and pick_up from this list by position, 3 and 5, so a new label
    // belongs at the end.
    activityLabels_ = {text("prompts.drop"),  text("prompts.fill"),  text("prompts.pour"),
                       text("prompts.sweep"), text("prompts.leave"), text("prompts.pick_up")};
}

std::uint32_t SoakWatch::now() const {
    return game_.clockMs();
}

// The plug-in's handle alone is not enough: a prop set can vanish from the world while the plug-in
// still holds its handle. Asking the world as well makes such a station count as gone at once.
bool SoakWatch::stationActive() const {
    const rs::GoldStandInterface* station = rs::processObjects().station.get();
    return station != nullptr && station->propset() != 0 &&
           sim::entities(game_).findPropset(station->propset()) != nullptr;
}

bool SoakWatch::robberyInProgress() const {
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    return manager != nullptr && rs::processObjects().robbery != nullptr &&
           rs::processObjects().robbery->state() != rs::RobberyInteraction::Idle;
}

std::optional<std::string> SoakWatch::check() {
    ++counts_.frames;
    coverage_.step();
    // The braces evaluate the fourteen calls from left to right, and all of them run even when an
    // early one fails. checkOneStation marks the checkpoint that checkGrowth serves, checkRobbery
    // notes the cash and the leader that checkGoods uses, and checkPayments counts the batches by
    // which checkProgress resets its timer. Moved ahead of these, the later checks would work with
    // the last frame's values.
    const Result checks[] = {checkHost(),    checkLevels(),  checkOneStation(), checkBlips(),
                             checkPrompts(), checkRobbery(), checkPayments(),   checkGrowth(),
                             checkStuck(),   checkFatal(),   checkProgress(),   checkSight(),
                             checkGoods(),   checkWaits()};
    for (const Result& r : checks)
        if (r) return r;
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkHost() {
    if (!game_.violations().empty()) return "protocol: " + game_.violations().front();
    if (game_.scriptFinished()) return std::string("protocol: the script returned from its entry");
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkLevels() {
    const rs::GoldStandInterface* station = rs::processObjects().station.get();
    if (station == nullptr) return std::nullopt;
    const float levels[] = {station->bucketLevel(), station->materialLevel()};
    const char* names[] = {"bucket", "material"};
    // Written as a negation so that NaN fails too: comparisons of this kind with NaN are false,
    // and a test for below 0 or above 1 would let it pass.
    for (int k = 0; k < 2; ++k)
        if (!(levels[k] >= 0.0f && levels[k] <= 1.0f))
            return std::string("levels: the ") + names[k] + " level is " + std::to_string(levels[k]);
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkOneStation() {
    const std::uint32_t cradleSet = sim::joaat("pg_goldpanner01x");
    std::size_t standing = 0;
    // The developer mode's test prop set is the same set, and no station.
    for (const auto& [handle, set] : sim::entities(game_).propsets)
        if (set.hash == cradleSet && handle != rs::processObjects().testPropset) ++standing;
    if (standing > 1) return "one station: " + std::to_string(standing) + " cradle prop sets stand";
    const bool active = stationActive();
    // wasActive_ turns the station's presence into edges: one count as it goes up and, as it comes
    // down, the time and the checkpoint that checkGrowth waits for. A station that vanishes by a
    // fault comes down here just like one that was left.
    if (active && !wasActive_) ++counts_.stations;
    if (!active && wasActive_) {
        stationDownMs_ = now();
        checkpointDue_ = true;
    }
    wasActive_ = active;
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkBlips() {
    const sim::MapState& map = game_.state<sim::MapState>();
    const bool active = stationActive();
    const rs::GoldStandInterface* station = rs::processObjects().station.get();
    const rs::GoldStandLocation* standing = active ? station->location() : nullptr;
    sim::EntityState& world = sim::entities(game_);
    const std::uint32_t playerZone = sim::zoneAt(world.positionOf(world.player()));

    std::string wrong;
    std::size_t spotBlips = 0, bucketBlips = 0, cradleBlips = 0;
    for (const auto& [handle, blip] : map.blips) {
        if (blip.name == spotBlipName_) ++spotBlips;
        if (blip.name == bucketBlipName_) ++bucketBlips;
        if (blip.name == cradleBlipName_) ++cradleBlips;
    }
    std::size_t expected = 0;
    for (const std::int32_t id : rs::goldStandLocationIds()) {
        const rs::GoldStandLocation* spot = rs::findGoldStandLocation(id);
        if (spot == nullptr) continue;
        // With a station only its spot, and with BlipsMode 2 only the spots of the player's zone.
        const bool wanted = (standing == nullptr || standing->id == spot->id) &&
                            (blipsMode_ != 2 || static_cast<std::uint32_t>(spot->zone) == playerZone);
        std::size_t shown = 0;
        for (const sim::MapState::Blip* b : map.blipsNear(spot->standPosition))
            if (b->name == spotBlipName_) ++shown;
        if (wanted) ++expected;
        if (shown != (wanted ? 1u : 0u) && wrong.empty())
            wrong = "spot " + std::to_string(id) + " has " + std::to_string(shown) + " blips, wanted " +
                    (wanted ? "1" : "0") +
                    (standing ? " (a station stands at spot " + std::to_string(standing->id) + ")"
                              : " (BlipsMode " + std::to_string(blipsMode_) + ")");
    }
    // Every spot may have the blips it should while one more lies where no spot is, and only the
    // total shows that: three wanted blips in place and a stray one elsewhere make 4 against 3.
    if (wrong.empty() && spotBlips != expected)
        wrong = std::to_string(spotBlips) + " spot blips on the map, wanted " + std::to_string(expected);
    if (wrong.empty() && (bucketBlips > 1 || cradleBlips > 1))
        wrong = std::to_string(bucketBlips) + " bucket and " + std::to_string(cradleBlips) + " cradle blips";
    // A robbery is excused because it can outlast the station.
    if (wrong.empty() && !active && !robberyInProgress() && (bucketBlips != 0 || cradleBlips != 0))
        wrong = std::to_string(bucketBlips) + " bucket and " + std::to_string(cradleBlips) +
                " cradle blips without a station";
    // One timer serves whatever is wrong here: trouble at spot 3 that gives way to trouble at spot
    // 5 keeps it running, and the account names what is wrong in the last frame.
    if (blipsOff_.lasts(!wrong.empty(), now())) return "blips: " + wrong;
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkPrompts() {
    std::string shown;
    if (!stationActive()) {
        const sim::Prompts::FrameView& view = game_.state<sim::Prompts>().lastFrame();
        for (const std::string& label : activityLabels_)
            if (!label.empty() && view.shows(label)) {
                shown = label;
                break;
            }
    }
    // With a station standing, shown is empty and the call still has to be made: it clears the
    // timer, so that time from before and after a station does not add up.
    if (promptsOff_.lasts(!shown.empty(), now()))
        return "prompts: \"" + shown + "\" is shown without a station";
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkRobbery() {
    const bool robbing = robberyInProgress();
    const sim::InventoryState& inventory = game_.state<sim::InventoryState>();
    // The purse is noted in the first frame in which the robbery is seen; checkGoods and the cash
    // check below measure against it, so this must come before anything is taken. Clearing
    // robberyEndedMs_ also drops the clean-up check of a robbery that ended less than 2 s ago,
    // since the peds and groups now standing may belong to the new one.
    if (robbing && !robbing_) {
        ++counts_.robberies;
        cashBeforeRobbery_ = inventory.cashCents;
        leaderLooted_ = false;
        leader_ = 0;
        robberyEndedMs_.reset();
    }
    // The leader carries what was taken; looting one of the others gives nothing back. The loot
    // and the robbery's end can fall in one frame, after which the robbery names no leader.
    if (robbing && rs::processObjects().robbery->leader() != 0)
        leader_ = rs::processObjects().robbery->leader();
    const sim::PedMind* leaderMind = sim::peds(game_).findMind(leader_);
    // Kept once seen, because the leader may be gone from the world in a later frame while the
    // cash still has to add up.
    if (leader_ != 0 && leaderMind != nullptr && leaderMind->looted) leaderLooted_ = true;
    if (!robbing && robbing_) robberyEndedMs_ = now();
    robbing_ = robbing;
    // Only frames after an end go further. The cash is compared in each of them until the clean-up
    // time is over, and without any grace: once the leader counts as looted, the money must
    // already be back.
    if (!robberyEndedMs_ || robbing) return std::nullopt;
    // Exactly: what he took comes back to the cent.
    if (leaderLooted_ && inventory.cashCents != cashBeforeRobbery_)
        return "cash kept: the leader was looted, yet the player has " + std::to_string(inventory.cashCents) +
               " cents after the robbery against " + std::to_string(cashBeforeRobbery_) + " before";
    if (now() - *robberyEndedMs_ < robberyCleanUpMs) return std::nullopt;
    // Cleared before the count, which makes this a single look per robbery.
    robberyEndedMs_.reset();
    const std::size_t robbers = sim::scriptPeds(game_).size();
    const int groups = sim::peds(game_).liveGroups();
    if (robbers != 0 || groups != 0)
        return "robbery clean-up: " + std::to_string(robbers) + " robbers held and " +
               std::to_string(groups) + " groups standing " + std::to_string(robberyCleanUpMs) +
               " ms after the robbery ended";
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkPayments() {
    // A find per batch, the one drawn before it: shown, or during a robbery confirmed unseen.
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    const std::int32_t panState = manager != nullptr ? manager->panInteraction()->state() : -1;
    // A find can stay on show for many frames, so only the change into ShowingFind counts as a
    // batch. Counting each frame would raise held_ again and again and let extra payments through.
    if (panState == rs::GoldPanInteraction::ShowingFind && lastPanState_ != panState) {
        ++counts_.batches;
        ++held_[rs::processObjects().rewards->nextReward()];
    }
    lastPanState_ = panState;
    const auto& changes = game_.state<sim::InventoryState>().itemChanges;
    // itemChangesSeen_ is a position in the list, so that each change is booked once. Whatever
    // drops old entries from the front has to lower it by the same number, or new changes would be
    // passed over.
    for (; itemChangesSeen_ < changes.size(); ++itemChangesSeen_) {
        const sim::InventoryState::ItemChange& change = changes[itemChangesSeen_];
        if (!change.done || change.inventory != sim::InventoryState::playerInventory) continue;
        if (change.count < 0) {
            // count is negative here, so subtracting it adds: a change of -2 raises taken_ by 2.
            taken_[change.itemHash] -= change.count;
            continue;
        }
        if (!isFindItem(change.itemHash)) continue;
        // One nugget found makes held 1 and allows one payment. Robbers take it (taken 1), and its
        // return brings paid to 2, still within 1 + 1. A further nugget without a new find makes 3
        // against 2 and is reported.
        paid_[change.itemHash] += change.count;
        ++counts_.finds;
        // A robbery hands back what it took: that is no second payment of a find.
        if (paid_[change.itemHash] > held_[change.itemHash] + taken_[change.itemHash])
            return "paid once: " + std::to_string(paid_[change.itemHash]) + " " + itemName(change.itemHash) +
                   " given for " + std::to_string(held_[change.itemHash]) + " found and " +
                   std::to_string(taken_[change.itemHash]) + " taken by robbers";
    }
    return std::nullopt;
}

LiveObjects SoakWatch::liveObjects() const {
    LiveObjects live;
    sim::EntityState& world = sim::entities(game_);
    const sim::TaskState& tasks = game_.state<sim::TaskState>();
    const sim::MapState& map = game_.state<sim::MapState>();
    live.prompts = game_.state<sim::Prompts>().liveCount();
    live.scenarioPoints = map.scenarioPoints.size();
    for (const auto& [handle, point] : map.scenarioPoints)
        live.pointTypes += (live.pointTypes.empty() ? "" : ", ") + world.names.describe(point.type);
    // Spot blips change with the station and, in BlipsMode 2, with the player's zone; counted here
    // they would look like growth. checkBlips sees to them.
    for (const auto& [handle, blip] : map.blips)
        if (blip.name != spotBlipName_) ++live.blips;
    live.peds = sim::scriptPeds(game_).size();
    // The developer mode's test prop set stays until it is removed again with Z.
    const std::int32_t testSet = rs::processObjects().testPropset;
    // A testSet of 0 means that there is none. Without the test for it below, objects whose own
    // propset is 0 would match and drop out of the count.
    for (const auto& [handle, e] : world.entities) {
        if (e.kind != sim::EntityKind::Object || !e.byScript || (testSet != 0 && e.propset == testSet))
            continue;
        if (std::find(tasks.releasedObjects.begin(), tasks.releasedObjects.end(), handle) ==
            tasks.releasedObjects.end()) {
            ++live.objects;
            live.objectModels += (live.objectModels.empty() ? "" : ", ") + world.names.describe(e.model) +
                                 " " + std::to_string(handle);
        }
    }
    // Only a test set that still stands is taken off; subtracting for a handle whose set has
    // vanished would hide one prop set too many.
    live.propsets = world.propsets.size() - (world.findPropset(testSet) != nullptr ? 1 : 0);
    live.sequences = tasks.sequences.size();
    live.groups = static_cast<std::size_t>(sim::peds(game_).liveGroups());
    live.conversations = rs::playableCount();
    return live;
}

SoakWatch::Result SoakWatch::checkGrowth() {
    const std::size_t conversations = rs::playableCount();
    // A conversation under way raises the count for a while, a forgotten one for good, so the
    // lowest count of a window is what matters: readings of 3, 1 and 2 give 1. The window must
    // stay longer than a test conversation, or a single one could fill it and pass for a leak.
    conversationsFloor_ = std::min(conversationsFloor_, conversations);
    if (now() - conversationWindowMs_ >= conversationWindowLengthMs) {
        previousConversationsFloor_ = conversationsFloor_;
        conversationsFloor_ = conversations;
        conversationWindowMs_ = now();
    }
    // A checkpoint stays due until no station stands, no robbery runs and settleMs has passed
    // since the station went. If a new station goes up within those 3 s, the count waits for that
    // one's end, so quick stations share one checkpoint.
    if (!checkpointDue_ || stationActive() || robberyInProgress()) return std::nullopt;
    if (now() - stationDownMs_ < settleMs) return std::nullopt;
    checkpointDue_ = false;
    LiveObjects live = liveObjects();
    // The lower of two windows, since the present one may have begun a moment ago, in the middle
    // of a conversation.
    live.conversations = std::min(conversationsFloor_, previousConversationsFloor_);
    // The first count is taken after a station has come and gone, so what the plug-in makes once
    // and keeps is already in it. Later counts are compared with this one and not with each other,
    // which keeps the slack from hiding a slow leak: from 5 prompts, one more per checkpoint
    // passes at 6 and 7 and fails at 8.
    if (!baseline_) {
        baseline_ = live;
        stationsAtBaseline_ = static_cast<int>(counts_.stations);
        return std::nullopt;
    }
    // The start prompt comes and goes with the player's distance to a spot; the developer mode's
    // test conversation (X) may be under way.
    constexpr std::size_t promptSlack = 2;
    constexpr std::size_t conversationSlack = 1;
    const LiveObjects& b = *baseline_;
    const bool grown = live.prompts > b.prompts + promptSlack || live.scenarioPoints > b.scenarioPoints ||
                       live.blips > b.blips || live.peds > b.peds || live.objects > b.objects ||
                       live.propsets > b.propsets || live.sequences > b.sequences || live.groups > b.groups ||
                       live.conversations > b.conversations + conversationSlack;
    if (grown)
        return "no growth: after " + std::to_string(counts_.stations) + " stations the script holds " +
               live.describe() + "; after " + std::to_string(stationsAtBaseline_) + ": " + b.describe();
    return std::nullopt;
}

// Gives StuckWatch the limits of the states that must end by themselves. A state left out has
// none, so Carrying, OfferingPan, Sweeping and Getaway may last. A new busy state has to be
// entered here, or an interaction stuck in it goes unreported. Limits built on the plug-in's own
// timeouts add 5000 ms, so that the timeout has time to act first.
void SoakWatch::watchInteractions() {
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    if (manager == nullptr) return;
    // The bucket and the pan wait for a station; the robbery runs to its end without one.
    const auto stationRuns = [this] { return stationActive(); };
    if (const rs::BucketInteraction* bucket = manager->bucketInteraction()) {
        using B = rs::BucketInteraction;
        // The fill's scenario and the pour's walk and scenario take seconds.
        stuck_.watch(
            "BucketInteraction", [bucket] { return bucket->state(); },
            {{B::PickingUp, {"PickingUp", B::pickUpTimeoutMs + 5000}},
             {B::Filling, {"Filling", 20000}},
             {B::StartPouring, {"StartPouring", 10000}},
             {B::Pouring, {"Pouring", 30000}},
             {B::ResettingBucket, {"ResettingBucket", 10000}}},
            stationRuns);
    }
    if (const rs::GoldPanInteraction* pan = manager->panInteraction()) {
        using P = rs::GoldPanInteraction;
        // The search clip runs seconds; a find is put away by itself after a few.
        stuck_.watch(
            "GoldPanInteraction", [pan] { return pan->state(); },
            {{P::WalkingToPan, {"WalkingToPan", P::attachTimeoutMs + 5000}},
             {P::AttachingPan, {"AttachingPan", P::attachTimeoutMs + 5000}},
             {P::StartingSearch, {"StartingSearch", 20000}},
             {P::Searching, {"Searching", 20000}},
             {P::ShowingFind, {"ShowingFind", 30000}},
             {P::ReturningPan, {"ReturningPan", 10000}}},
            stationRuns);
    }
    if (const rs::RobberyInteraction* robbery = rs::processObjects().robbery) {
        using R = rs::RobberyInteraction;
        // The robbers' model may load late. The getaway is not watched: once the leader is down, or
        // has no town to run to, it waits for the player to loot him or to walk away.
        stuck_.watch(
            "RobberyInteraction", [robbery] { return robbery->state(); },
            {{R::CreatingRobbers, {"CreatingRobbers", 30000}},
             {R::Approaching, {"Approaching", 90000}},
             {R::HandsUp, {"HandsUp", 30000}},
             {R::WaitingForPanDown, {"WaitingForPanDown", 60000}},
             {R::WaitingForSurrender, {"WaitingForSurrender", 30000}},
             {R::Robbing, {"Robbing", 60000}},
             {R::Fighting, {"Fighting", 300000}},
             {R::StartingGetaway, {"StartingGetaway", 30000}}},
            [] { return true; });
    }
}

namespace {

// Fault kinds that can hold a batch up: what the station, the player or the pan is made of.
bool holdsUpPanning(sim::FaultKind kind) {
    using K = sim::FaultKind;
    // Names the kinds that do not excuse a late batch, so a kind added to the enum later counts as
    // an excuse until it is listed here. An excusing fault sets the timer in checkProgress back to
    // zero.
    return kind != K::EventDropped && kind != K::EventTwice && kind != K::RobberKilled &&
           kind != K::InventoryRefuses;
}

} // namespace

SoakWatch::Result SoakWatch::checkProgress() {
    // A player at the station who wants the pan (it is offered, or a batch is under way, and the
    // player stays by the cradle) pans a batch within this long of such time, unless a fault
    // that can hold it up struck or robbers came: a batch takes half a minute.
    constexpr std::uint32_t limitMs = 5 * 60 * 1000;
    constexpr float byTheCradle = 6.0f;
    // Measured before any return, so that the time of frames left out below is not charged to the
    // next frame that counts.
    const std::uint32_t frameMs = now() - progressLastMs_;
    progressLastMs_ = now();
    const sim::Faults& faults = sim::faults(game_);
    std::uint64_t seen = 0;
    for (std::size_t k = 0; k < sim::faultKindCount; ++k)
        if (holdsUpPanning(static_cast<sim::FaultKind>(k))) seen += faults.injected[k];
    // These start the five minutes afresh, and a robbery or the player's death holds the sum at
    // zero for as long as it lasts. The returns further down only leave a frame out and keep what
    // has been gathered.
    if (seen != faultsSeen_ || robberyInProgress() || faults.playerDead || counts_.batches != batchesSeen_) {
        faultsSeen_ = seen;
        batchesSeen_ = counts_.batches;
        panWantedMs_ = 0;
        return std::nullopt;
    }
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    const rs::GoldPanInteraction* pan = manager != nullptr ? manager->panInteraction() : nullptr;
    const rs::GoldStandInterface* station = rs::processObjects().station.get();
    if (pan == nullptr || !stationActive() || pan->state() == rs::GoldPanInteraction::WaitingForMaterial ||
        pan->state() == rs::GoldPanInteraction::WaitingForPanObject)
        return std::nullopt;
    sim::EntityState& world = sim::entities(game_);
    const Position me = world.positionOf(world.player());
    const Position at = station->panRestPosition();
    if (std::hypot(me.x - at.x, me.y - at.y) > byTheCradle) return std::nullopt;
    // Wanted: the pan's pick-up or sweep offered, and its control pressed lately.
    const sim::Prompts::FrameView& view = game_.state<sim::Prompts>().lastFrame();
    const sim::Input& input = game_.state<sim::Input>();
    bool offered = false;
    for (const std::string* label : {&activityLabels_[5], &activityLabels_[3]}) {
        const sim::Prompts::Shown* shown = label->empty() ? nullptr : view.prompt(*label);
        if (shown == nullptr || !shown->enabled) continue;
        offered = true;
        if (input.isDown(shown->control)) pressedMs_ = now() | 1;
    }
    if (!offered || pressedMs_ == 0 || now() - pressedMs_ > 30000) return std::nullopt;
    // Adds this frame's time alone: at 20 ms a frame the limit takes 15000 such frames, which need
    // not follow one another. At half a minute a batch, that is room for ten.
    panWantedMs_ += frameMs;
    if (panWantedMs_ > limitMs)
        return "progress: the player has wanted the pan by the cradle for " +
               std::to_string(panWantedMs_ / 1000) + " s without a batch (pan state " +
               std::to_string(pan->state()) + "), and no fault or robbers held it up";
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkSight() {
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    if (manager == nullptr) return std::nullopt;
    const sim::Prompts::FrameView& view = game_.state<sim::Prompts>().lastFrame();
    const bool active = stationActive();
    std::string wrong;
    // The start prompt only without a station, and always at a spot's stand when nothing blocks it.
    if (active && !startLabel_.empty() && view.shows(startLabel_))
        wrong = "the start prompt \"" + startLabel_ + "\" is shown while a station stands";
    sim::EntityState& world = sim::entities(game_);
    const sim::PlayerConditions& conditions = game_.state<sim::PlayerConditions>();
    // A missing start prompt is wrong only where one is due. A station, a robbery, the player's
    // death or a blocked or busy player explains its absence, and farther than 2 units from a
    // stand none is demanded.
    const bool free = !active && !robberyInProgress() && !sim::faults(game_).playerDead &&
                      conditions.busyLevel <= 0 && !conditions.indexBlocked;
    if (wrong.empty() && free && !startLabel_.empty() && !view.shows(startLabel_)) {
        const Position me = world.positionOf(world.player());
        for (const std::int32_t id : rs::goldStandLocationIds()) {
            const rs::GoldStandLocation* spot = rs::findGoldStandLocation(id);
            // Well within the offer's reach, so that the nearest spot is this one.
            if (spot != nullptr &&
                std::hypot(me.x - spot->standPosition.x, me.y - spot->standPosition.y) < 2.0f)
                wrong = "no start prompt at the stand of spot " + std::to_string(id) + " without a station";
        }
    }
    // The surrender prompt only while the robbers wait for it.
    const rs::RobberyInteraction* robbery = rs::processObjects().robbery;
    if (wrong.empty() && robbery != nullptr && !surrenderLabel_.empty() && view.shows(surrenderLabel_) &&
        robbery->state() != rs::RobberyInteraction::WaitingForSurrender)
        wrong = "the surrender prompt is shown in robbery state " + std::to_string(robbery->state());
    // The bucket's blip gone while the bucket is in hand; the cradle's only while the pan is offered.
    const sim::MapState& map = game_.state<sim::MapState>();
    // Tested one way round only: a bucket blip with the bucket in hand is wrong, while a blip that
    // is missing is not reported here.
    bool bucketBlip = false, cradleBlip = false;
    for (const auto& [handle, blip] : map.blips) {
        bucketBlip |= blip.name == bucketBlipName_;
        cradleBlip |= blip.name == cradleBlipName_;
    }
    if (wrong.empty() && bucketBlip && world.player().weapon == sim::weaponBucket)
        wrong = "the bucket's blip is on the map while the bucket is in hand";
    const rs::GoldPanInteraction* pan = manager->panInteraction();
    if (wrong.empty() && cradleBlip && pan != nullptr && pan->state() != rs::GoldPanInteraction::OfferingPan)
        wrong = "the cradle's blip is on the map in pan state " + std::to_string(pan->state());
    // The findings above share one timer, which also covers the frames in which the plug-in has
    // changed a state and not yet the prompt or blip that goes with it.
    if (sightOff_.lasts(!wrong.empty(), now())) return "sight: " + wrong;
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkGoods() {
    const rs::RobberyInteraction* robbery = rs::processObjects().robbery;
    // robbing_, cashBeforeRobbery_ and leader_ were set by checkRobbery in this same frame.
    // Clearing the notes between robberies keeps an old demand from being held against the next
    // one; -1 stands for no demand seen.
    if (!robbing_) {
        demandedCents_ = -1;
        cashTaken_ = false;
        return std::nullopt;
    }
    // Copied while the task exists, as it may be gone by the frame in which the cash is seen
    // missing.
    if (robbery != nullptr && robbery->robTask() != nullptr)
        demandedCents_ = robbery->robTask()->amountCents();
    const std::int32_t cash = game_.state<sim::InventoryState>().cashCents;
    const std::int32_t taken = cashBeforeRobbery_ - cash;
    // The leader carries exactly what was taken, to give it back when looted.
    if (cashTaken_ && !leaderChecked_ && leader_ != 0) {
        // The decorator may appear some frames after the cash has gone, so the look is repeated
        // until it is there and then done once. A second look after the looting would fail, with
        // the cash back and taken at 0 again.
        if (const auto carried = sim::decoratorValue(game_, leader_, "SH_Rillstone_loot_money")) {
            leaderChecked_ = true;
            if (*carried != taken)
                return "goods: the leader carries " + std::to_string(*carried) + " cents of the " +
                       std::to_string(taken) + " taken";
        }
    }
    // The amount is judged in the first frame in which the purse is lower; after that cashTaken_
    // ends this part, so later changes of the purse are not measured against the demand. As it is
    // set below the leader's test, that test begins one frame later.
    if (cashTaken_ || cash >= cashBeforeRobbery_) return std::nullopt;
    cashTaken_ = true;
    leaderChecked_ = false;
    // Taken in whole cents, what was demanded as far as the purse holds it.
    const std::int32_t expected = std::min(std::max(demandedCents_, 0), std::max(cashBeforeRobbery_, 0));
    // From a purse of 5000 a demand of 1200 must take 1200, and one of 8000 the whole 5000. With
    // no demand seen, -1 becomes 0 and any loss of cash is reported.
    if (taken != expected)
        return "goods: the robbers took " + std::to_string(taken) + " cents; they demanded " +
               std::to_string(demandedCents_) + " of a purse of " + std::to_string(cashBeforeRobbery_);
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkWaits() {
    // The longest wait of one frame: the hold-up's turn to the leader (3 s), with room.
    constexpr std::uint32_t longestMs = 3000 + 1000;
    // The game time between two checks is the length of one script frame: the turn's 3000 ms pass,
    // 4001 do not. Leaving this check out of a frame would add two frames together.
    const std::uint32_t waited = now() - lastFrameMs_;
    lastFrameMs_ = now();
    if (waited > longestMs)
        return "waits: one frame of the script took " + std::to_string(waited) +
               " ms of game time, more than " + std::to_string(longestMs);
    return std::nullopt;
}

// Pairs state numbers with names for the coverage account. Unlike watchInteractions it also lists
// states without a time limit, such as Carrying, Idle and Getaway, since here it matters whether a
// run reaches them at all.
void SoakWatch::watchCoverage() {
    const rs::RillstoneManager* manager = rs::processObjects().manager.get();
    if (manager == nullptr) return;
    if (const rs::BucketInteraction* bucket = manager->bucketInteraction()) {
        using B = rs::BucketInteraction;
        coverage_.watch("BucketInteraction", [bucket] { return bucket->state(); },
                        {{B::WaitingForPickUp, "WaitingForPickUp"},
                         {B::PickingUp, "PickingUp"},
                         {B::Carrying, "Carrying"},
                         {B::Filling, "Filling"},
                         {B::StartPouring, "StartPouring"},
                         {B::Pouring, "Pouring"},
                         {B::ResettingBucket, "ResettingBucket"}});
    }
    if (const rs::GoldPanInteraction* pan = manager->panInteraction()) {
        using P = rs::GoldPanInteraction;
        coverage_.watch("GoldPanInteraction", [pan] { return pan->state(); },
                        {{P::WaitingForMaterial, "WaitingForMaterial"},
                         {P::WaitingForPanObject, "WaitingForPanObject"},
                         {P::OfferingPan, "OfferingPan"},
                         {P::WalkingToPan, "WalkingToPan"},
                         {P::AttachingPan, "AttachingPan"},
                         {P::Sweeping, "Sweeping"},
                         {P::StartingSearch, "StartingSearch"},
                         {P::Searching, "Searching"},
                         {P::ShowingFind, "ShowingFind"},
                         {P::ReturningPan, "ReturningPan"}});
    }
    if (const rs::RobberyInteraction* robbery = rs::processObjects().robbery) {
        using R = rs::RobberyInteraction;
        coverage_.watch("RobberyInteraction", [robbery] { return robbery->state(); },
                        {{R::Idle, "Idle"},
                         {R::CreatingRobbers, "CreatingRobbers"},
                         {R::Approaching, "Approaching"},
                         {R::HandsUp, "HandsUp"},
                         {R::WaitingForPanDown, "WaitingForPanDown"},
                         {R::WaitingForSurrender, "WaitingForSurrender"},
                         {R::Robbing, "Robbing"},
                         {R::Fighting, "Fighting"},
                         {R::StartingGetaway, "StartingGetaway"},
                         {R::Getaway, "Getaway"}});
        using T = rs::RobPlayerTask;
        // No task between robberies reads as Done.
        coverage_.watch(
            "RobPlayerTask",
            [robbery] { return robbery->robTask() != nullptr ? robbery->robTask()->state() : T::Done; },
            {{T::Begin, "Begin"},
             {T::Pause, "Pause"},
             {T::ApproachPlayer, "ApproachPlayer"},
             {T::AwaitHoldUp, "AwaitHoldUp"},
             {T::TakeLoot, "TakeLoot"},
             {T::Done, "Done"},
             {T::Attacking, "Attacking"}});
    }
}

SoakWatch::Result SoakWatch::checkStuck() {
    // The clock passed on is the game's, so the limits are in game time and the speed of the
    // machine plays no part.
    if (auto stuck = stuck_.check(now())) return "stuck: " + *stuck;
    return std::nullopt;
}

SoakWatch::Result SoakWatch::checkFatal() {
    const auto& messages = game_.state<sim::Screen>().messages;
    // messagesSeen_ is a position like itemChangesSeen_: dropping messages from the front of the
    // list has to lower it by as many.
    for (; messagesSeen_ < messages.size(); ++messagesSeen_) {
        const std::string& text = messages[messagesSeen_].text;
        if (std::string_view(text).substr(0, 7) == "Fatal: ")
            return "no exception: the player saw \"" + text + "\"";
    }
    return std::nullopt;
}

} // namespace tool
