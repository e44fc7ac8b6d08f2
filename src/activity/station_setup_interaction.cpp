/*
 * Runs a row of checks each frame and offers the create prompt only when all pass: no active
 * station, a nearest spot, the player within reach, the start not blocked. Completing the prompt
 * posts the spot's id instead of building, because building waits and is done by RillstoneManager.
 */
#include "activity/station_setup_interaction.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/script_events.h"
#include "activity/tutorials.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/world.h"
#include "host/name_hash.h"
#include "host/ops/player.h"

namespace rs {

StartProspectingInteraction::StartProspectingInteraction(GoldStandInterface* station)
    : station_(station),
      createStationPrompt_(langFile().getString("prompts.create_station"), hashName("INPUT_CONTEXT_X"), 3) {}

void StartProspectingInteraction::relabelPrompts() {
    createStationPrompt_.setLabel(langFile().getString("prompts.create_station"));
}

void StartProspectingInteraction::update() {
    if (station_->isActive()) {
        createStationPrompt_.hide();
        // A standing station re-arms the nearby hint, so it can be triggered again once the
        // station is gone.
        setState("activity_nearby_tutorial", 0);
        return;
    }
    const GoldStandLocation* spot = nearestGoldStandLocation(playerPosition());
    if (spot == nullptr) {
        createStationPrompt_.hide();
        return;
    }
    const std::int32_t player = process().playerPed;
    if (distanceToPosition(player, spot->standPosition) > offerDistance) {
        createStationPrompt_.hide();
        return;
    }
    const std::int32_t busy = ops::startBlockingValue(player, 0);
    const bool blocked = ops::isStartBlocked(ops::localPlayerIndex());
    if (!blocked && busy <= 0) {
        createStationPrompt_.show();
        if (createStationPrompt_.isCompleted())
            postScriptEvent({static_cast<std::int32_t>(constantHash("RILLSTONE_CREATE_STATION")), spot->id});
        return;
    }
    // Blocked: the prompt is left as it is.
    if (getState("activity_nearby_tutorial") == 0) {
        // The state is set even when triggerTutorial()'s draw shows nothing; otherwise a blocked
        // player would cause a new draw every frame.
        triggerTutorial("activity_nearby", false);
        setState("activity_nearby_tutorial", 1);
    }
}

} // namespace rs
