// `rillstone replay REPORT`: the plug-in's own code run against a report's flight recording, in
// a scratch folder holding the data files the recording read.
#pragma once

#include "plugin/problem_report.h"
#include "tools/commands.h"
#include "tools/replay_host.h"
#include "tools/replay_transcript.h"
#include "tools/report_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tool {

struct ReplayOptions {
    std::uint64_t untilFrame = 0; // 0: to the end
    // Each line as it comes: what the player saw, every call (--calls), states (--state).
    bool calls = false;
    bool states = false;
    std::function<void(const std::string&)> print;
};

struct ReplayOutcome {
    ReplayHost::End end = ReplayHost::End::Running;
    std::string message;
    std::uint64_t frames = 0;
    std::vector<ReplayTranscript::Line> seen;
    std::string log; // Rillstone/Log.log as the replayed plug-in wrote it
    // Whether the log ends as the report's own copy of the log does ("" when it does).
    std::string logDifference;
};

// "" when `log` ends with the lines of `tail` (line ends read alike), else where they part.
std::string compareLogTail(const std::string& log, const std::string& tail);

// The report must have been checked (checkRecording). Runs in this process in the simulated
// game's place: nothing else may use the host meanwhile.
ReplayOutcome replayReport(const rs::ReportContent& report, const RecordingSummary& summary,
                           const ReplayOptions& options);

// "frame N  text"
std::string formatSeenLine(const ReplayTranscript::Line& line);

int replayCommand(const Args& args);

} // namespace tool
