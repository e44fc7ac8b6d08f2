// Plays a parsed scenario through the driver interface only (sim/hook_driver.h,
// sim/activity_driver.h, sim/scenario_driver.h), so that the same code runs natively and in
// runner.exe against the stand-in hook. The game must exist with the plug-in attached.
#pragma once

#include "sim/scenario_file.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sim {

struct ScenarioRunOptions {
    // The plug-in's log, read for `expect log`.
    std::string logPath = "Rillstone/Log.log";
    // The plug-in's settings, written by `set` before it starts.
    std::string settingsPath = "Rillstone/Settings.ini";
    // 0: as long as the scenario takes. Otherwise the session lasts this many frames: a scenario
    // done sooner plays on to it, one that needs more fails at the step it was on.
    std::uint32_t frameLimit = 0;
    // Told each step as it begins, with the game time since the start.
    std::function<void(std::uint32_t elapsedMs, const ScenarioStep& step)> playing;
};

struct ScenarioOutcome {
    bool passed = false;
    int line = 0;        // the line of the step that failed
    std::string message; // "FILE:LINE: what was expected; what was there" when it failed
    std::uint32_t frames = 0;
    std::uint32_t elapsedMs = 0;
};

ScenarioOutcome runScenario(const Scenario& scenario, const ScenarioRunOptions& options);

} // namespace sim
