/*
 * Plays the hold-up as a state machine that does one state's work per step. The leader is dressed
 * and sent off, watched until he is near, left to hold the player up, and then takes the loot. A
 * weapon in the player's hand during the approach or the hold-up turns it into an attack. Done and
 * Attacking are negative, which is what isFinished tests, so either one ends the task.
 */
#include "robbery/rob_player_task.h"

#include "core/log_file.h"
#include "core/process.h"
#include "facade/inventory.h"
#include "facade/world.h"
#include "host/ops/clock.h"
#include "host/ops/decorators.h"
#include "host/ops/inventory.h"
#include "host/ops/peds.h"
#include "host/ops/player.h"
#include "host/ops/tasks.h"
#include "host/script_hook.h"
#include "robbery/ped_presence.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace rs {

namespace {

constexpr std::uint32_t unarmed = 0xA2719263;

bool playerArmed() {
    return currentWeapon(process().playerPed, 0) != unarmed;
}

} // namespace

void RobPlayerTask::step() {
    const std::int32_t player = process().playerPed;
    switch (state_) {
    case Begin:
        if (pedDeadOrGone(ped_)) {
            state_ = Done;
            return;
        }
        ops::applyNamedOutfit(ped_, "1065_G_M_M_UNICRIMINALS_01_BLACK_04");
        ops::setRobberFlag(ped_, true);
        ops::setNamedPedSetting(ped_, hashName("RobPed"), 1, -1.0f);
        // The game reads the sixth and seventh arguments as floats.
        ops::moveUpToPed(ped_, player, player, 0, -1, 4.0f, 1.0f, 0);
        state_ = Pause;
        return;
    case Pause:
        // Gives the move order one tick before the distance is first checked.
        state_ = pedDeadOrGone(ped_) ? Done : ApproachPlayer;
        return;
    case ApproachPlayer:
        if (playerArmed()) return attack("RobPlayerTask: player is armed, attacking");
        // A leader killed on the way would never come within reach.
        if (pedDeadOrGone(ped_)) {
            state_ = Done;
            return;
        }
        // Staying in this state repeats the checks on the next tick; there is no time limit on the
        // approach.
        if (distanceBetweenEntities(player, ped_) > holdUpDistance) return;
        speakLine(ped_, "AMBUSH_NR1_ROBSTART", nullptr);
        ops::startRobbingPed(ped_, player, 0, 0, -1);
        // The hold-up is measured from here: begun at 20000, it ends at 25000 at the latest, if
        // the task is still ticked.
        holdUpStartMs_ = ops::gameClockMs();
        state_ = AwaitHoldUp;
        return;
    case AwaitHoldUp:
        if (playerArmed())
            return attack("RobPlayerTask: player is armed during robbery interaction, attacking");
        if (pedDeadOrGone(ped_)) state_ = Done;
        // A player who surrenders stands still and never goes limp: the hold-up has its time.
        else if (ops::isRagdoll(player) || ops::gameClockMs() - holdUpStartMs_ >= holdUpMs)
            state_ = TakeLoot;
        return;
    case TakeLoot:
        takeLoot();
        state_ = Done;
        return;
    default:
        return;
    }
}

void RobPlayerTask::attack(const char* message) {
    LogFile::write(message);
    ops::attackPed(ped_, process().playerPed, 0, 16);
    state_ = Attacking;
}

void RobPlayerTask::takeLoot() {
    const std::int32_t player = process().playerPed;
    // Yields inside the step, so the world can change before the next line.
    scriptWait(500);
    // Killed during the wait: a dead man takes nothing.
    if (pedDeadOrGone(ped_)) return;
    ops::endCurrentActivity(ped_, 0, 0);
    speakLine(ped_, "AMBUSH_NR1_ROBEND", nullptr);
    if (amountCents_ > 0) {
        // In whole cents throughout, so that looting him gives back exactly this.
        const std::int32_t taken = std::min(amountCents_, std::max(ops::playerCashCents(), 0));
        char text[64];
        std::snprintf(text, sizeof text, "RobPlayerTask: money robbed: %f",
                      static_cast<double>(taken) / 100.0);
        LogFile::write(text);
        changeMoneyCents(-taken, true);
        // The cash has already left the player, so a refused decorator must leave the amount in
        // keptMoneyCents_ or it would be lost.
        if (!ops::writeIntDecorator(ped_, "SH_Rillstone_loot_money", taken)) {
            LogFile::write("RobPlayerTask: the game refused the money decorator, the robbery keeps it");
            keptMoneyCents_ = taken;
        }
    }
    // A hash of 0 means no item was demanded. The item is recorded only if its removal succeeded,
    // so nothing the player still has is given back.
    if (itemHash_ != 0 && removeInventoryItem(player, itemHash_, 1, "inventory_items", 0, true)) {
        LogFile::write("RobPlayerTask: item robbed: " + std::to_string(static_cast<std::int32_t>(itemHash_)));
        // The decorator holds a signed integer; hashes above 0x7FFFFFFF are stored as negative
        // numbers with the same 32 bits.
        if (!ops::writeIntDecorator(ped_, "SH_Rillstone_loot_item", static_cast<std::int32_t>(itemHash_))) {
            LogFile::write("RobPlayerTask: the game refused the item decorator, the robbery keeps it");
            keptItem_ = itemHash_;
        }
    }
}

} // namespace rs
