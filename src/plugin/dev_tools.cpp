/*
 * Runs the developer mode: switching it on and off, and in each of its frames drawing readouts and
 * turning key releases into test actions. Handles of the test ped and test prop set live in the
 * process objects, with 0 for none, so a later key press can find and remove what an earlier one
 * made. The weapon readout runs ahead of the shortcuts because it can drop key releases they would
 * otherwise act on.
 */
#include "plugin/dev_tools.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rillstone_manager.h"
#include "core/float_text.h"
#include "core/log_file.h"
#include "core/platform.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/decorators.h"
#include "host/ops/devtools.h"
#include "host/ops/entities.h"
#include "host/ops/map.h"
#include "host/ops/peds.h"
#include "host/ops/player.h"
#include "host/ops/propsets.h"
#include "plugin/frame_cost.h"
#include "plugin/process_objects.h"
#include "plugin/reload.h"
#include "speech/playables.h"

#include <cstdio>

namespace rs {

namespace {

constexpr std::uint32_t keyF1 = 112;
constexpr std::uint32_t keyF3 = 114;
constexpr std::uint32_t keyF4 = 115;
constexpr std::uint32_t keyF5 = 116;
constexpr std::uint32_t keyK = 75;
constexpr std::uint32_t keyN = 78;
constexpr std::uint32_t keyX = 88;
constexpr std::uint32_t keyZ = 90;

// Makes the same call as discard, so asking uses the release up: one release fires one shortcut.
bool released(std::uint32_t key) {
    return process().keyboard.wasReleased(key, true);
}

// A pending release is dropped so that its shortcut does not fire this frame.
void discard(std::uint32_t key) {
    process().keyboard.wasReleased(key, true);
}

// 0 stands for no entity, and weaponReadout tests for it.
std::int32_t aimedEntity() {
    std::int32_t entity = 0;
    if (!ops::aimedEntity(ops::localPlayerIndex(), &entity)) return 0;
    return entity;
}

// The direction is the player's own, whatever point is passed: 5.0 units along it from there.
Position pointAhead(const Position& from) {
    return addPositions(from, scalePosition(forwardDirection(process().playerPed), 5.0f));
}

// Decides which shortcuts are held back this frame. With a weapon in hand, an aimed entity blocks
// K and Z, and no aimed entity blocks F3; unarmed, a targeted entity blocks Z and K.
void weaponReadout() {
    const std::int32_t player = process().playerPed;
    if (currentWeapon(player, 0) != hashName("WEAPON_UNARMED")) {
        const std::int32_t target = aimedEntity();
        drawNumber(ops::readIntDecorator(target, "loot_money"));
        if (target != 0) {
            drawNumber(ops::entityDebugValue(target));
            discard(keyK);
            discard(keyZ);
        } else {
            discard(keyF3);
        }
    } else {
        std::int32_t slot = 0;
        if (ops::hasTargetedEntity(ops::localPlayerIndex(), &slot)) {
            discard(keyZ);
            discard(keyK);
        }
    }
}

void toggleStation() {
    RillstoneManager* manager = processObjects().manager.get();
    if (manager == nullptr) return;
    if (manager->isStationActive()) {
        manager->removeStation();
        return;
    }
    // With no nearest location to offer, the key press does nothing.
    if (const GoldStandLocation* spot = nearestGoldStandLocation(playerPosition()))
        manager->createStationAt(spot->id);
}

void toggleTestPropset() {
    ProcessObjects& p = processObjects();
    // A handle other than 0 means the last press placed a prop set, so this press removes it. If a
    // spawn answers 0, the next press tries again.
    if (p.testPropset != 0) {
        ops::removePropset(p.testPropset, 1, 1);
        p.testPropset = 0;
        return;
    }
    const Position at = pointAhead(playerPosition());
    ops::prepareSpawnArea(at, 30.0f, 0x7FFFFFFF);
    // A quarter turn from the player's heading: 30 becomes 120.
    const float heading = ops::entityHeading(p.playerPed) + 90.0f;
    p.testPropset = spawnPropset(at, hashName("pg_goldpanner01x"), heading);
    LogFile::write(positionText(at));
    char text[48];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(heading));
    LogFile::write(text);
}

void playTestConversation() {
    const std::int32_t player = process().playerPed;
    AsyncConversation* conversation = createConversation();
    conversation->addLine(player, "AMBUSH_PLAYER_SURRENDER", 500);
    conversation->addLine(player, "AMBUSH_ROR_V1_PLYFINAL", 500);
    conversation->play();
}

void fillCradle() {
    // The station is missing until createActivityObjects has run.
    GoldStandInterface* station = processObjects().station.get();
    if (station == nullptr) return;
    station->setBucketLevel(0.0f);
    station->setMaterialLevel(1.0f);
}

// The last test ped goes back to the game: one N press holds one ped, not one more each time.
void releaseTestPed() {
    ProcessObjects& p = processObjects();
    if (p.testPed == 0) return;
    // The ped may have gone from the world since it was spawned, so it is released only if it
    // still exists; the handle is cleared in either case.
    if (ops::entityExists(p.testPed)) ops::releasePed(&p.testPed);
    p.testPed = 0;
}

void spawnTestPed() {
    // The old ped goes before the new one is tried, so a failed spawn leaves no test ped at all.
    releaseTestPed();
    const std::int32_t ped =
        spawnPed("G_M_M_UniCriminals_01", pointAhead(entityPosition(process().playerPed)));
    if (ped == 0) return;
    ops::setPedSetting(ped, 6, 1);
    ops::writeIntDecorator(ped, "honor_override", 0);
    processObjects().testPed = ped;
}

} // namespace

void toggleDevTools() {
    ProcessObjects& p = processObjects();
    if (p.devToolsEnabled) {
        showMessage("Debug tools OFF");
        ops::setDevModeSwitch(p.playerPed, 0);
        ops::devModeOff(5);
        releaseTestPed();
        p.devToolsEnabled = false;
    } else {
        showMessage("Debug tools ON");
        ops::setDevModeSwitch(p.playerPed, 1);
        p.devToolsEnabled = true;
        // Made at the first switch-on and kept when the mode goes off, so switching on again does
        // not lose the samples gathered so far.
        if (!p.frameCosts) p.frameCosts = std::make_unique<FrameCosts>(platform::highResolutionFrequency());
    }
}

void devToolsFrame() {
    ProcessObjects& p = processObjects();
    // Set again every frame, so that a changed player ped or linked entity gets the switch as
    // well.
    ops::setDevModeSwitch(p.playerPed, 1);
    ops::setDevModeSwitch(ops::playerLinkedEntity(ops::localPlayerIndex()), 1);
    // Has to come before the key checks below, or its discards would be too late to stop them.
    weaponReadout();
    if (released(keyF1)) LogFile::write(positionText(groundPosition(playerPosition())));
    if (released(keyF3)) toggleStation();
    if (released(keyZ)) toggleTestPropset();
    if (released(keyX)) playTestConversation();
    if (released(keyK)) fillCradle();
    if (released(keyN)) spawnTestPed();
    // Toggled before the draw, so the readout appears or goes in this same frame.
    if (released(keyF4)) toggleFrameCostReadout();
    drawFrameCostReadout();
    if (released(keyF5)) reloadDataFiles();
}

} // namespace rs
