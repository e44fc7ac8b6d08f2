// `rillstone check`: a data folder loaded by the plug-in's own loaders in the simulated game,
// with everything the plug-in would trip over, at start-up or later in play.
#pragma once

#include "tools/check_report.h"

#include <filesystem>
#include <string>

namespace tool {

struct CheckResult {
    Findings findings;
    std::string rewardOdds; // empty when the reward table could not be built
    std::string pluginLog;  // Log.log as the plug-in wrote it while reading the folder
};

CheckResult checkFolder(const std::filesystem::path& folder);

} // namespace tool
