// Every process-wide value and object: created by start-up (or at load), never destroyed while
// the game runs. Each floor below reaches its own share through its own accessor; only the top
// sees them all.
#pragma once

#include "activity/script_events.h"
#include "core/process.h"
#include "data/data_files.h"
#include "facade/facade_objects.h"
#include "speech/playables.h"
#include "station/gold_stand_locations.h"
#include "world/world_knowledge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rs {

class GoldStandInterface;
class RewardsGenerator;
class RillstoneManager;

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

    std::int32_t testPropset = 0;
    // Last error reported outside the guarded frame block, so a recurring one is shown once.
    std::string lastUnguardedError;
};

ProcessObjects& processObjects();

// Tests only: throw away every process-wide object and start from load state.
void resetProcess();

} // namespace rs
