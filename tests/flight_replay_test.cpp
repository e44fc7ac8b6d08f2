// The flight recording replayed: each example scenario, recorded in the simulated game, replays
// against the plug-in's own code to the same log and to what the player saw.
#include "plugin/problem_report.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "host/seam.h"
#include "sim/autopilot_driver.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"
#include "sim/scenario_file.h"
#include "sim/scenario_runner.h"
#include "support/game_fixture.h"
#include "tools/replay_report.h"
#include "tools/report_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Played {
    bool passed = false;
    std::string log;
    std::vector<std::string> seen; // without their times
    std::string report;            // the report's bytes, of the whole session
};

std::string withoutTime(const std::string& line) {
    const std::size_t at = line.find("  ");
    return at == std::string::npos ? line : line.substr(at + 2);
}

rs::ReportContent currentRecording(const std::string& log) {
    rs::ReportContent c;
    c.version = rs::pluginVersion;
    c.build = rs::buildId();
    c.reason = "test";
    rs::host::flight::recorder().copyTo(c.recording);
    c.frames = rs::host::flight::recorder().frames();
    c.recordingFull = rs::host::flight::recorder().full();
    c.logTail = log;
    return c;
}

Played playScenario(const std::string& file, std::uint32_t frames = 0) {
    Played out;
    rs::resetProcess();
    testing_support::GameFolder folder;
    folder.copyPackage();
    if (simCreateGame(0, 0) == 0) return out;
    sim::Game::current()->attach(rs::libraryEntry);
    sim::Scenario scenario;
    EXPECT_TRUE(sim::loadScenario(file, scenario).empty());
    sim::ScenarioRunOptions options;
    options.frameLimit = frames;
    out.passed = sim::runScenario(scenario, options).passed;
    for (int k = 0; k < simSeenLineCount(); ++k)
        out.seen.push_back(withoutTime(simSeenLine(k)));
    simDestroyGame();
    out.log = folder.log();
    out.report = rs::encodeReport(currentRecording(out.log));
    rs::resetProcess();
    return out;
}

// What a recording shows of what the player saw: all but the player's own doings, the feed and
// the inventory, and where a blip on an entity stood.
bool derivable(const std::string& line, const std::set<std::string>& entityBlips) {
    if (line.compare(0, 5, "blip ") == 0) {
        const std::size_t open = line.find('"'), close = line.find('"', open + 1);
        return close == std::string::npos || entityBlips.count(line.substr(open, close - open + 1)) == 0;
    }
    for (const char* kind : {"help ", "message ", "prompt "})
        if (line.compare(0, std::strlen(kind), kind) == 0) return true;
    return false;
}

tool::ReplayOutcome replay(const std::string& bytes, std::uint64_t until = 0) {
    rs::ReportContent report;
    std::string error;
    EXPECT_TRUE(tool::parseReport(bytes, report, error)) << error;
    tool::RecordingSummary summary;
    EXPECT_TRUE(tool::checkRecording(report, summary, error)) << error;
    tool::ReplayOptions options;
    options.untilFrame = until;
    return tool::replayReport(report, summary, options);
}

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RILLSTONE_SOURCE_DIR) + "/../docs/scenarios"))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::size_t k = 0;
    while (k < got.size() && k < want.size() && got[k] == want[k])
        ++k;
    return "first difference at line " + std::to_string(k) + ": replay \"" +
           (k < got.size() ? got[k] : "(end)") + "\", recorded game \"" +
           (k < want.size() ? want[k] : "(end)") + "\"";
}

class ScenarioReplay : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioReplay, ReplaysToTheSameLogAndSight) {
    const Played played = playScenario(GetParam());
    ASSERT_TRUE(played.passed);
    const tool::ReplayOutcome outcome = replay(played.report);
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
    EXPECT_EQ(outcome.log, played.log);
    std::vector<std::string> expected, seen;
    std::set<std::string> entityBlips;
    for (const auto& line : outcome.seen) {
        const std::size_t open = line.text.find('"'), close = line.text.find('"', open + 1);
        if (line.text.find(" on an entity") != std::string::npos && close != std::string::npos)
            entityBlips.insert(line.text.substr(open, close - open + 1));
    }
    for (const auto& line : outcome.seen)
        if (derivable(line.text, entityBlips)) seen.push_back(line.text);
    for (const std::string& line : played.seen)
        if (derivable(line, entityBlips)) expected.push_back(line);
    EXPECT_EQ(seen, expected) << firstDifference(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(DocScenarios, ScenarioReplay, testing::ValuesIn(scenarioFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return std::filesystem::path(param.param).stem().string();
                         });

} // namespace
