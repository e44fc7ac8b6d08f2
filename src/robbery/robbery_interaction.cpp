#include "robbery/robbery_interaction.h"

#include "activity/gold_stand_interface.h"
#include "core/host_clock.h"
#include "core/log_file.h"
#include "core/named_timer.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/inventory.h"
#include "facade/item_notice.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/decorators.h"
#include "host/ops/entities.h"
#include "host/ops/models.h"
#include "host/ops/peds.h"
#include "host/ops/player.h"
#include "host/ops/tasks.h"
#include "host/script_hook.h"
#include "robbery/ped_presence.h"
#include "robbery/rob_player_task.h"
#include "world/world_knowledge.h"

#include <algorithm>

namespace rs {

namespace {

constexpr const char* campState = "robbery_for_this_camp";
constexpr const char* warnState = "robber_warn";
constexpr const char* timerName = "robbery_interaction";
constexpr const char* robberModel = "G_M_M_UniCriminals_01";
constexpr std::uint32_t robberWeapon = 0x169F59F7;
constexpr std::uint32_t unarmed = 0xA2719263;
constexpr std::uint32_t keyZ = 90;
constexpr float leaderHoldUpRange = 3.5f;
constexpr float robberHoldUpRange = 5.0f;
constexpr float handsUpRange = 4.0f;
constexpr std::int32_t maxPanningMs = 24 * 60 * 60 * 1000;

NamedTimer& robberyTimer() {
    return NamedTimer::get(timerName);
}

std::int32_t player() {
    return process().playerPed;
}

bool playerArmed() {
    return currentWeapon(player(), 0) != unarmed;
}

// The view's heading, truncated and brought into 0..359 by the remainder of truncating division,
// passes within 0..90 or 270..359.
bool facingTestPasses(float heading) {
    // Outside any heading (or NaN) the truncation would be undefined.
    if (!(heading > -1.0e6f && heading < 1.0e6f)) return false;
    const std::int32_t h = (static_cast<std::int32_t>(heading) + 360) % 360;
    return (h >= 0 && h <= 90) || (h >= 270 && h <= 359);
}

} // namespace

RobberyInteraction::RobberyInteraction(GoldStandInterface* station)
    : station_(station),
      surrenderPrompt_(langFile().getString("prompts.surrender"), hashName("INPUT_CONTEXT_B"), 2),
      reachForWeaponPrompt_(langFile().getString("prompts.reach_for_weapon"),
                            hashName("INPUT_CONTEXT_ACTION"), 2) {
    surrenderPrompt_.hide();
    reachForWeaponPrompt_.hide();
}

RobberyInteraction::~RobberyInteraction() = default;

void RobberyInteraction::relabelPrompts() {
    surrenderPrompt_.setLabel(langFile().getString("prompts.surrender"));
    reachForWeaponPrompt_.setLabel(langFile().getString("prompts.reach_for_weapon"));
}

void RobberyInteraction::update() {
    if (!station_->isActive()) {
        setState(campState, 0);
        panningMs_ = 0;
        panHeldLastFrame_ = false;
        // Once the robbers exist the robbery runs to its end without the station: a player who
        // chases the leader beyond the station's range must still get the goods back, and the
        // robbers must still be released.
        if (robbers_.empty()) {
            // A trigger cut off before any robber was made: no station to rob, no robbery, and
            // none the moment the next station stands.
            if (state_ != Idle) noStationToRob();
            hidePrompts();
            return;
        }
    }
    switch (state_) {
    case Idle:
        return idle();
    case CreatingRobbers:
        return createRobbers();
    case Approaching:
        return approach();
    case HandsUp:
        return handsUp();
    case WaitingForPanDown:
        return waitForPanDown();
    case WaitingForSurrender:
        return waitForSurrender();
    case Robbing:
        return rob();
    case Fighting:
        return fight();
    case StartingGetaway:
        return startGetaway();
    case Getaway:
        return getaway();
    default:
        return;
    }
}

void RobberyInteraction::hidePrompts() {
    surrenderPrompt_.hide();
    reachForWeaponPrompt_.hide();
}

void RobberyInteraction::idle() {
    station_->setRobberyInProgress(false);
    if (getState(campState) != 0) return;
    if (waitSeconds_ == 0) waitSeconds_ = randomInt(3, 15) * 60;
    if (!station_->isPanAttached()) {
        hidePrompts();
        panHeldLastFrame_ = false;
        return;
    }
    countPanning();
    ProcessState& p = process();
    if (p.devToolsEnabled && p.keyboard.wasReleased(keyZ, true)) {
        state_ = CreatingRobbers;
        return;
    }
    const bool facing = facingTestPasses(ops::facingTestHeading());
    if (panningMs_ / 1000 > waitSeconds_ && facing) state_ = CreatingRobbers;
}

// The delay counts the time spent panning at this station: it runs while the pan is in hand,
// stands while it is not (every batch puts it back into the cradle) and starts again with the
// next station.
void RobberyInteraction::countPanning() {
    if (station_->propset() != panningStation_) {
        panningStation_ = station_->propset();
        panningMs_ = 0;
        panHeldLastFrame_ = false;
    }
    const std::uint32_t now = hostClockMs();
    // A clock that ran back adds nothing; the sum stops well short of overflowing.
    const std::int32_t step = static_cast<std::int32_t>(now - panHeldSinceMs_);
    if (panHeldLastFrame_ && step > 0) panningMs_ = std::min(panningMs_ + step, maxPanningMs);
    panHeldSinceMs_ = now;
    panHeldLastFrame_ = true;
}

void RobberyInteraction::createRobbers() {
    setState(campState, 1);
    LogFile::write("RobberyInteraction: initiated. creating enemies");
    if (process().devToolsEnabled) showMessage("robbery started");
    robberGroup_ = ops::createPedGroup(0);
    struct Place {
        float back, side;
    };
    constexpr Place places[] = {{5.0f, 0.0f}, {7.0f, 1.0f}, {7.0f, -1.0f}};
    for (const Place& place : places) {
        // Read afresh for each: spawning may wait frames for the model.
        const Position p = playerPosition();
        const Position forward = forwardDirection(player());
        const Position right = rightDirection(player());
        const Position at = addPositions(subtractPositions(p, scalePosition(forward, place.back)),
                                         scalePosition(right, place.side));
        // A ped the game did not make is no robber. A model that did not load will not load for
        // the next one either: another five seconds' wait would only freeze the game again.
        const std::int32_t ped = spawnPed(robberModel, at);
        if (ped != 0)
            addRobber(ped);
        else if (!ops::isModelLoaded(hashName(robberModel)))
            break;
    }
    if (robbers_.empty()) {
        LogFile::write("RobberyInteraction: robbers could not be created");
        return callOff();
    }
    // The station went while the robbers' model loaded: they are let go unused.
    if (!station_->isActive()) return noStationToRob();
    LogFile::write("RobberyInteraction: enemies created");
    scriptWait(500);
    for (const std::int32_t robber : robbers_) {
        giveWeapon(robber, robberWeapon, 100, true);
        // The game reads the sixth and seventh arguments as floats.
        ops::moveUpToPed(robber, player(), player(), 0, -1, 2.0f, 1.0f, 0);
    }
    state_ = Approaching;
}

void RobberyInteraction::addRobber(std::int32_t ped) {
    robbers_.push_back(ped);
    ops::setRobberFlag(ped, true);
    giveWeapon(ped, robberWeapon, 100, true);
    ops::writeIntDecorator(ped, "honor_override", 0);
    ops::setPedSetting(ped, 6, 1);
    if (leader_ == 0) {
        leader_ = ped;
        ops::setGroupLeader(ped, robberGroup_, 1);
    } else {
        ops::addPedToGroup(ped, robberGroup_);
    }
}

void RobberyInteraction::holdPlayerUp(std::int32_t robber) {
    ops::holdPedUp(robber, player(), -1, 1, 1);
}

void RobberyInteraction::allAttack() {
    for (const std::int32_t robber : robbers_)
        ops::attackPed(robber, player(), 0, 16);
}

void RobberyInteraction::approach() {
    const bool armed = playerArmed();
    for (const std::int32_t robber : robbers_) {
        if (armed) {
            ops::attackPed(robber, player(), 0, 16);
            continue;
        }
        const float range = robber == leader_ ? leaderHoldUpRange : robberHoldUpRange;
        if (distanceBetweenEntities(player(), robber) <= range) holdPlayerUp(robber);
    }
    if (armed) {
        LogFile::write("RobberyInteraction: player is armed, entering combat mode");
        state_ = Robbing;
        return;
    }
    // A leader killed on the way never comes within reach: the others fight, and the robbery
    // ends as it does when he dies before the getaway.
    if (pedDeadOrGone(leader_)) {
        LogFile::write("RobberyInteraction: leader died on the way");
        state_ = Robbing;
        return;
    }
    if (distanceBetweenEntities(player(), leader_) <= handsUpRange) state_ = HandsUp;
}

void RobberyInteraction::handsUp() {
    station_->setRobberyInProgress(true);
    for (const std::int32_t robber : robbers_)
        holdPlayerUp(robber);
    speakLine(leader_, "hands_up", nullptr);
    ops::endCurrentActivity(player(), 1, 1);
    if (station_->isPanAttached())
        LogFile::write("RobberyInteraction: waiting for player to put down the gold pan");
    state_ = WaitingForPanDown;
}

void RobberyInteraction::waitForPanDown() {
    // Nobody is left to hold the player up.
    if (pedDeadOrGone(leader_)) {
        state_ = Robbing;
        return;
    }
    if (station_->isPanAttached()) {
        ops::endCurrentActivity(player(), 1, 1);
        return;
    }
    ops::turnTowardsEntity(player(), leader_, 1500, 0.0f, 0.0f, 0.0f);
    scriptWait(3000);
    LogFile::write("RobberyInteraction: waiting for player to surrender");
    state_ = WaitingForSurrender;
    robberyTimer().restart();
}

void RobberyInteraction::waitForSurrender() {
    surrenderPrompt_.show();
    const DictDataFile& meta = generalMetaFile();
    if (surrenderPrompt_.isCompleted()) {
        // The amount before anything is said: a value that is not a number throws before the
        // surrender is spoken and logged, which would otherwise happen again every frame.
        const std::int32_t amount = process().devToolsEnabled
                                        ? 100
                                        : randomInt(meta.getInt("robbery.min_cash_cents", 1500),
                                                    meta.getInt("robbery.max_cash_cents", 2000));
        speakLine(player(), "AMBUSH_PLAYER_SURRENDER", nullptr);
        LogFile::write("RobberyInteraction: player surrendered");
        robTask_ = std::make_unique<RobPlayerTask>(leader_, hashName("provision_gold_nugget"), amount);
        state_ = Robbing;
        return;
    }
    const std::int32_t wait = meta.getInt("robbery.robber_wait_time_before_attack", 6);
    const std::int32_t elapsed = robberyTimer().elapsedSeconds();
    if (elapsed >= wait / 2 && getState(warnState) == 0) {
        LogFile::write("RobberyInteraction: robber_warn");
        speakLine(leader_, "ARRIVAL_SURRENDER_ROB_MALE", nullptr);
        setState(warnState, 1);
    }
    const bool resists =
        elapsed > wait || playerArmed() || ops::resistanceTestA(player()) || ops::resistanceTestB(player());
    if (!resists) return;
    speakLine(leader_, "ARRIVAL_COMBAT_RAID_MALE", nullptr);
    surrenderPrompt_.hide();
    LogFile::write("RobberyInteraction: player did not surrender, attacking");
    ops::attackPed(leader_, player(), 0, 16);
    scriptWait(500);
    state_ = Robbing;
}

void RobberyInteraction::rob() {
    surrenderPrompt_.hide();
    if (robTask_) {
        robTask_->tick();
        if (robTask_->isRunning()) return;
        rememberLoot();
    }
    if (pedDeadOrGone(leader_) || ops::isPedFighting(leader_, player())) allAttack();
    reachForWeaponPrompt_.hide();
    state_ = Fighting;
}

void RobberyInteraction::fight() {
    hidePrompts();
    for (const std::int32_t robber : robbers_) {
        const bool stillFighting =
            !pedDeadOrGone(robber) && ops::isPedFighting(robber, player()) && !ops::isOutOfFight(robber);
        if (stillFighting) return;
    }
    LogFile::write("RobberyInteraction: combat has ended");
    state_ = StartingGetaway;
}

void RobberyInteraction::startGetaway() {
    station_->setRobberyInProgress(false);
    // Looted during the fight: wherever the player is now, the goods come back.
    if (ops::hasBeenLooted(leader_)) return lootedLeader();
    if (!ops::entityExists(leader_)) return leaderGone();
    if (ops::isPedDead(leader_)) {
        // A dead leader who took something keeps it for the player to loot back: the getaway's
        // own end (loot, or the player gone far enough) ends the robbery.
        if (!leaderCarriesLoot()) return finish();
        state_ = Getaway;
        return;
    }
    for (const std::int32_t robber : robbers_) {
        ops::endCurrentActivity(robber, 1, 1);
        ops::followPed(robber, leader_, Position{}, 1.25f, -1, 5.0f, 1, 0, 0, 0, 0, 0);
        ops::setRobberFlag(robber, false);
    }
    scriptWait(50);
    const WorldKnowledge* world = worldObjects().worldKnowledge.get();
    const Town* town = world != nullptr ? world->nearestTown(playerPosition()) : nullptr;
    // Without a town in range the leader gets no getaway point; distance or loot still end it.
    if (town != nullptr) ops::getawayTo(leader_, townCentre(*town), 200.0f, 10.0f, 10.0f, 1);
    state_ = Getaway;
}

void RobberyInteraction::getaway() {
    // The loot first: a leader looted far away has still been looted.
    if (ops::hasBeenLooted(leader_)) return lootedLeader();
    if (!ops::entityExists(leader_)) return leaderGone();
    const float escape = static_cast<float>(generalMetaFile().getInt("robbery.leader_despawn_distance", 200));
    if (distanceBetweenEntities(player(), leader_) > escape) {
        LogFile::write("RobberyInteraction: robbers got away, cleaning up");
        finish();
    }
}

void RobberyInteraction::lootedLeader() {
    LogFile::write("RobberyInteraction: bandit laeders looted, terminating");
    returnLoot();
    finish();
}

// The game removed the leader: he can be neither looted nor followed. What he took goes back to
// the player, as looting him would have given it.
void RobberyInteraction::leaderGone() {
    LogFile::write("RobberyInteraction: leader gone, cleaning up");
    giveBack(lootCents_, lootItem_);
    finish();
}

// Read back from the leader as the rob task wrote it, while he is there to read; what the game
// refused to write on him, the task kept.
void RobberyInteraction::rememberLoot() {
    if (ops::entityExists(leader_)) {
        lootCents_ = ops::readIntDecorator(leader_, "SH_Rillstone_loot_money");
        lootItem_ = static_cast<std::uint32_t>(ops::readIntDecorator(leader_, "SH_Rillstone_loot_item"));
    }
    if (robTask_ && robTask_->keptMoneyCents()) lootCents_ = *robTask_->keptMoneyCents();
    if (robTask_ && robTask_->keptItem()) lootItem_ = *robTask_->keptItem();
}

// What the leader took, as written on him, or as the task kept it when the game refused the write.
std::int32_t RobberyInteraction::takenCents() const {
    if (robTask_ && robTask_->keptMoneyCents()) return *robTask_->keptMoneyCents();
    return ops::readIntDecorator(leader_, "SH_Rillstone_loot_money");
}

std::uint32_t RobberyInteraction::takenItem() const {
    if (robTask_ && robTask_->keptItem()) return *robTask_->keptItem();
    return static_cast<std::uint32_t>(ops::readIntDecorator(leader_, "SH_Rillstone_loot_item"));
}

bool RobberyInteraction::leaderCarriesLoot() const {
    return takenCents() > 0 || takenItem() != 0;
}

void RobberyInteraction::returnLoot() {
    // Both were written in whole units by the task; a decorator never written reads 0 and gives
    // nothing back.
    giveBack(takenCents(), takenItem());
}

void RobberyInteraction::giveBack(std::int32_t cents, std::uint32_t item) {
    if (cents > 0) changeMoneyCents(cents, true);
    if (item == 0) return;
    // Refused (a full stack): the player is told, as for a find that does not fit.
    if (!addInventoryItem(player(), item, 1, "inventory_items", 0, true)) showItemNotAddedNotice(item);
}

void RobberyInteraction::noStationToRob() {
    LogFile::write("RobberyInteraction: no station to rob, robbery called off");
    callOff();
}

// No robbery after all: nothing of it stays, and this station may still have one, after a newly
// drawn delay.
void RobberyInteraction::callOff() {
    finish();
    setState(campState, 0);
}

void RobberyInteraction::finish() {
    cleanUp();
    state_ = Idle;
}

void RobberyInteraction::cleanUp() {
    hidePrompts();
    robberyTimer().restart();
    for (const std::int32_t robber : robbers_) {
        // One the game removed is no longer ours to release.
        if (!ops::entityExists(robber)) continue;
        std::int32_t handle = robber;
        ops::releasePed(&handle);
    }
    robbers_.clear();
    leader_ = 0;
    lootCents_ = 0;
    lootItem_ = 0;
    if (robberGroup_ != 0) {
        ops::removePedGroup(robberGroup_);
        robberGroup_ = 0;
    }
    waitSeconds_ = 0;
    robberyTimer().restart();
    panningMs_ = 0;
    panHeldLastFrame_ = false;
    robTask_.reset();
    LogFile::write("RobberyInteraction: clean up finished");
}

} // namespace rs
