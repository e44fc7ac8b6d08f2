/*
 * Builds the activity's objects into ProcessState, ending with the manager that ties them
 * together.
 */
#include "activity/startup_objects.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "core/process.h"
#include "world/world_knowledge.h"

namespace rs {

void createActivityObjects() {
    ProcessState& p = process();
    buildGoldStandLocations();
    p.worldKnowledge = std::make_unique<WorldKnowledge>();
    p.station = std::make_unique<GoldStandInterface>();
    p.rewards = std::make_unique<RewardsGenerator>();
    // Borrows both raw pointers, so station and rewards must be set first and outlive the manager.
    p.manager = std::make_unique<RillstoneManager>(p.station.get(), p.rewards.get());
}

} // namespace rs
