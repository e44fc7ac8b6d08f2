// Every process-wide value and object: created by start-up (or at load), never destroyed while
// the game runs. Each floor below reaches its own share through its own accessor; only the top
// sees them all.
#pragma once

#include "activity/gold_stand_locations.h"
#include "activity/script_events.h"
#include "core/process.h"
#include "data/data_files.h"
#include "facade/facade_objects.h"
#include "plugin/error_report.h"
#include "speech/playables.h"
#include "world/world_knowledge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rs {

class FrameCosts;
class GoldStandInterface;
class RewardsGenerator;
class RillstoneManager;
class RobberyInteraction;

struct ProcessObjects : ProcessState,
                        DataFiles,
                        FacadeObjects,
                        WorldObjects,
                        SpeechObjects,
                        StationObjects,
                        ActivityObjects {
    ProcessObjects();
    ~ProcessObjects();
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;

    std::unique_ptr<GoldStandInterface> station;
    std::unique_ptr<RewardsGenerator> rewards;
    std::unique_ptr<RillstoneManager> manager;
    // Made and owned by the manager with each station interface; null without one.
    RobberyInteraction* robbery = nullptr;

    std::int32_t testPropset = 0;
    // The frame-cost readout's frames, from the first switch to the developer mode on.
    std::unique_ptr<FrameCosts> frameCosts;
    // The developer mode's N ped, held until the next is made or the mode goes off.
    std::int32_t testPed = 0;
    // Errors escaping a frame: from its guarded block, the developer frame and the F2 check.
    ErrorReport frameErrors;
    ErrorReport devFrameErrors;
    ErrorReport devToggleErrors;
};

ProcessObjects& processObjects();

// Tests only: throw away every process-wide object and start from load state.
void resetProcess();

} // namespace rs
