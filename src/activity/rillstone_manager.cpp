/*
 * Runs the activity once per frame: brings the map blips in line with the settings, lets the
 * interactions act, handles the script events and last clears a station that is lost or left
 * behind. StartProspectingInteraction does not build a station itself: the request it posts during
 * interactions_.update() comes back in handleScriptEvents(), from the host's queue or from the
 * outbox. station_ and rewards_ are borrowed, while the interactions are owned here. Handling an
 * event can wait, so one update() may span many frames.
 */
#include "activity/rillstone_manager.h"

#include "activity/bucket_interaction.h"
#include "activity/gold_pan_interaction.h"
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/loot_item.h"
#include "activity/rewards_generator.h"
#include "activity/script_events.h"
#include "activity/station_setup_interaction.h"
#include "activity/tutorials.h"
#include "core/log_file.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "facade/item_notice.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/name_hash.h"
#include "host/ops/events.h"
#include "host/ops/map.h"
#include "host/ops/screen.h"
#include "host/ops/text.h"
#include "host/script_hook.h"

#include <optional>
#include <string>

namespace rs {

RillstoneManager::RillstoneManager(GoldStandInterface* station, RewardsGenerator* rewards,
                                   MakeRobbery makeRobbery)
    : station_(station), rewards_(rewards) {
    // Created and pushed in the order they run every frame.
    pan_ = std::make_unique<GoldPanInteraction>(station, rewards, &pickUpControl_);
    // interactions_ gets plain pointers; the unique_ptr members own the objects. The pan comes
    // before the bucket, so when one press completes both prompts the pan has the first chance at
    // pickUpControl_.
    interactions_.push(pan_.get());
    bucket_ = std::make_unique<BucketInteraction>(station, &pickUpControl_);
    interactions_.push(bucket_.get());
    startProspecting_ = std::make_unique<StartProspectingInteraction>(station);
    interactions_.push(startProspecting_.get());
    if (station_ != nullptr && makeRobbery != nullptr) {
        robbery_ = makeRobbery(station_);
        interactions_.push(robbery_.get());
    }
}

// Defined here, where the interaction types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
RillstoneManager::~RillstoneManager() = default;

bool RillstoneManager::isStationActive() const {
    return station_ != nullptr && station_->isActive();
}

void RillstoneManager::relabelPrompts() {
    pan_->relabelPrompts();
    bucket_->relabelPrompts();
    startProspecting_->relabelPrompts();
}

void RillstoneManager::removeStation() {
    if (station_) station_->cleanUp();
}

// Both beginUpdate() calls must come before the interactions: the outbox stamps posts with the
// current update number, and a press taken last update must not block this one's.
void RillstoneManager::update() {
    activityObjects().eventOutbox->beginUpdate();
    pickUpControl_.beginUpdate();
    updateBlips();
    interactions_.update();
    handleScriptEvents();
    checkAbandonment();
}

void RillstoneManager::updateBlips() {
    const GoldStandLocation* standing = isStationActive() ? station_->location() : nullptr;
    // Read once a frame, when first needed: a setting that does not parse throws at the same spot.
    std::optional<std::int32_t> blipsMode;
    // Only the region mode asks which region the player is in.
    std::optional<std::int32_t> playerZone;
    for (GoldStandLocation* spot : goldStandLocationsOfIds()) {
        // While a station stands, only its own spot goes on to the mode check; with none, standing
        // is null and every spot does.
        if (standing != nullptr && standing->id != spot->id) {
            spot->removeBlip();
            continue;
        }
        if (!blipsMode) blipsMode = dataFiles().settings->getInt("BlipsMode");
        if (*blipsMode == 2 && !playerZone) playerZone = ops::mapZoneAt(playerPosition(), 10);
        if (*blipsMode == 2 && spot->zone != *playerZone)
            spot->removeBlip();
        else if (spot->blip == 0)
            spot->addBlip();
    }
}

void RillstoneManager::handleScriptEvents() {
    // Every event is read before any is acted on: building a station waits for seconds, and
    // after a wait the host's queue is no longer this frame's.
    ScriptEventOutbox& outbox = *activityObjects().eventOutbox;
    receivedEvents_.clear();
    const std::int32_t count = ops::pendingEventCount(1);
    for (std::int32_t i = 0; i < count; ++i) {
        if (ops::eventTypeAt(1, i) != constantHash("EVENT_NETWORK_SCRIPT_EVENT")) continue;
        // Fifty 8-byte slots: as much as the host may copy.
        alignas(8) std::int32_t data[100] = {};
        ops::copyEventData(1, i, data, 50);
        const ScriptEventPayload event{data[0], data[1]};
        // Ours and Foreign are both kept for handling; only a repeat of something already handled
        // is dropped. Events with other names skip the outbox and match nothing in the handling
        // loop below.
        if (isActivityEvent(event) &&
            outbox.takeDelivered(event) == ScriptEventOutbox::Delivery::HandledAlready)
            continue;
        receivedEvents_.push_back(event);
    }
    // What a wait kept the host from showing us.
    ScriptEventPayload undelivered;
    // Must follow the queue loop: deliveries have by now turned their slots from Waiting to
    // Remembered, so what still waits from earlier updates did not arrive.
    while (outbox.takeUndelivered(undelivered))
        receivedEvents_.push_back(undelivered);
    outbox.forgetOld();

    for (const ScriptEventPayload& event : receivedEvents_) {
        const std::uint32_t name = static_cast<std::uint32_t>(event.name);
        if (name == constantHash("RILLSTONE_REWARD_FOUND")) {
            LogFile::write("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: " +
                           std::to_string(event.id));
            onRewardFound(static_cast<std::uint32_t>(event.id));
        } else if (name == constantHash("RILLSTONE_CREATE_STATION")) {
            LogFile::write("RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: " +
                           std::to_string(event.id));
            onCreateStation(event.id);
        }
    }
}

bool RillstoneManager::isActivityEvent(const ScriptEventPayload& event) {
    const std::uint32_t name = static_cast<std::uint32_t>(event.name);
    return name == constantHash("RILLSTONE_REWARD_FOUND") || name == constantHash("RILLSTONE_CREATE_STATION");
}

void RillstoneManager::onRewardFound(std::uint32_t itemHash) {
    if (rewards_ == nullptr) return;
    // itemHash came with the event, so drawing the next reward first does not change what is given
    // now. The draw happens even when the hash turns out to be unknown.
    rewards_->rollNextReward();
    const LootItem* item = rewards_->findItem(itemHash);
    if (item == nullptr) {
        LogFile::write("RillstoneManager: reward not found: " +
                       std::to_string(static_cast<std::int32_t>(itemHash)));
        return;
    }
    if (item->itemHash == hashName("provision_pebble")) return;
    if (item->give(1) == hashName("ERROR_ITEM_CANNOT_BE_ADDED")) showItemNotAddedNotice(item->itemHash);
}

// Blocks the script for at least 700 + 1000 + 700 = 2400 ms when the spot is known, the middle
// wait being createStationAt()'s. The first 700 outlasts the 500 of the transition, so the rebuild
// starts after it.
void RillstoneManager::onCreateStation(std::int32_t id) {
    ops::startScreenTransition(500);
    scriptWait(700);
    createStationAt(id);
    scriptWait(700);
    ops::endScreenTransition(500);
    triggerTutorial("how_to_1", false);
}

bool RillstoneManager::createStationAt(std::int32_t id) {
    // The spot is looked up before cleanUp(), so an unknown id returns false and leaves a standing
    // station alone.
    GoldStandLocation* spot = findGoldStandLocation(id);
    if (spot == nullptr) {
        LogFile::write("RillstoneManager: location not found: " + std::to_string(id));
        return false;
    }
    if (station_ == nullptr) return false;
    station_->cleanUp();
    scriptWait(1000);
    return station_->create(spot);
}

void RillstoneManager::checkAbandonment() {
    if (!isStationActive()) {
        // The game can remove the prop set itself; the station's point and blips would stay.
        if (station_ != nullptr && station_->location() != nullptr) {
            LogFile::write("RillstoneManager: gold stand lost, cleaning up");
            station_->cleanUp();
        }
        return;
    }
    // Strictly farther than abandonDistance: at 250.0 the station stays, at 250.1 it goes.
    if (distanceToPosition(process().playerPed, station_->standPosition()) > abandonDistance) {
        LogFile::write("RillstoneManager: gold stand abandoned, cleaning up");
        station_->cleanUp();
    }
}

} // namespace rs
