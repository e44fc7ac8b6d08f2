/*
 * Builds the process-wide state and swaps it as a whole: a reset puts a new ProcessState in the
 * slot, then restarts host::flight.
 */
#include "core/process.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "activity/script_events.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "facade/feed_blocks.h"
#include "facade/help_text.h"
#include "host/seam.h"
#include "speech/playables.h"
#include "world/world_knowledge.h"

namespace rs {

ProcessState::ProcessState()
    : settings(std::make_unique<Settings>()), helpSlot(std::make_unique<HelpMessageSlot>()),
      feedBlocks(std::make_unique<FeedBlocks>()), eventOutbox(std::make_unique<ScriptEventOutbox>()) {}

// Defined here, where the included headers complete the types that the unique_ptr members delete.
ProcessState::~ProcessState() = default;

void resetProcess() {
    detail::processSlot() = std::make_unique<ProcessState>();
    host::flight::restart();
}

} // namespace rs
