#include "plugin/build_objects.h"

#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "plugin/process_objects.h"
#include "station/gold_stand_interface.h"
#include "station/gold_stand_locations.h"
#include "world/world_knowledge.h"

namespace rs {

void createActivityObjects() {
    ProcessObjects& p = processObjects();
    buildGoldStandLocations();
    p.worldKnowledge = std::make_unique<WorldKnowledge>();
    p.station = std::make_unique<GoldStandInterface>();
    p.rewards = std::make_unique<RewardsGenerator>();
    p.manager = std::make_unique<RillstoneManager>(p.station.get(), p.rewards.get());
}

} // namespace rs
