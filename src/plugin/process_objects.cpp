/*
 * One object holds all the process-wide state, and each accessor returns the same object as one of
 * its base types.
 */
#include "plugin/process_objects.h"

#include "activity/gold_stand_interface.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "plugin/frame_cost.h"

namespace rs {

namespace {
// Built on the first call, whoever makes it.
std::unique_ptr<ProcessObjects>& processSlot() {
    static std::unique_ptr<ProcessObjects> objects = std::make_unique<ProcessObjects>();
    return objects;
}
} // namespace

ProcessObjects::ProcessObjects() = default;

// Defined here, where the types its pointers own are complete; the header only declares them.
ProcessObjects::~ProcessObjects() = default;

ProcessObjects& processObjects() {
    return *processSlot();
}

// References taken from the accessors before this dangle afterwards.
void resetProcess() {
    processSlot() = std::make_unique<ProcessObjects>();
}

ProcessState& process() {
    return processObjects();
}
DataFiles& dataFiles() {
    return processObjects();
}
FacadeObjects& facadeObjects() {
    return processObjects();
}
WorldObjects& worldObjects() {
    return processObjects();
}
SpeechObjects& speechObjects() {
    return processObjects();
}
StationObjects& stationObjects() {
    return processObjects();
}
ActivityObjects& activityObjects() {
    return processObjects();
}

} // namespace rs
