/*
 * Builds the station's objects into the process-wide state. The manager comes last because it is
 * handed plain pointers to the station and the rewards, so both must exist by then.
 */
#include "plugin/build_objects.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "plugin/process_objects.h"
#include "robbery/robbery_interaction.h"
#include "world/world_knowledge.h"

namespace rs {

namespace {

std::unique_ptr<Executable> makeRobbery(GoldStandInterface* station) {
    auto robbery = std::make_unique<RobberyInteraction>(station);
    // The caller owns the robbery; this plain pointer does not keep it alive.
    processObjects().robbery = robbery.get();
    return robbery;
}

} // namespace

void createActivityObjects() {
    ProcessObjects& p = processObjects();
    buildGoldStandLocations();
    p.worldKnowledge = std::make_unique<WorldKnowledge>();
    p.station = std::make_unique<GoldStandInterface>();
    p.rewards = std::make_unique<RewardsGenerator>();
    p.manager = std::make_unique<RillstoneManager>(p.station.get(), p.rewards.get(), makeRobbery);
}

} // namespace rs
