#pragma once

#include "tools/commands.h"
#include "tools/scratch_folder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tool {

struct ScenarioPlay {
    std::string scenarioFile;
    std::string dataFolder;
    std::optional<std::uint64_t> seed;
    std::uint32_t frames = 0; // 0: as long as the scenario takes
    std::string logCopy;      // where to write the Log.log as written; empty: nowhere
    std::string reportCopy;   // where to write the session's flight recording as a report
    bool quiet = false;
    bool trace = false;
};

// `rillstone play --scenario FILE`: plays the file in the simulated game with a copy of the data
// folder. Exit status 0 when every expectation held, 1 when one failed or the plug-in broke the
// host's protocol, 2 when the file has errors.
int playScenario(const ScenarioPlay& play);

// Reads one of --scenario FILE, --seed N, --frames N, --log FILE at args[k] (k ends on its last
// word): 1 when it was one, 0 when args[k] is none of them, -1 (a message on stderr) when its
// value is missing or bad. Paths are made absolute: the session runs in a scratch folder.
int parseScenarioOption(const Args& args, std::size_t& k, ScenarioPlay& play);

// Writes the log as written to `path` (nothing when path is empty); false, with a message on
// stderr, when it cannot.
bool copyLog(const std::string& log, const std::string& path);

// Writes the flight recording so far and the log as a report to `path` (nothing when empty).
bool writeSessionReport(const std::string& log, const std::string& path);

// Copies the scratch folder's log to a file when the session ends, however it ends.
class LogCopyAtExit {
  public:
    LogCopyAtExit(const ScratchFolder& folder, std::string path) : folder_(folder), path_(std::move(path)) {}
    ~LogCopyAtExit() { copyLog(folder_.log(), path_); }
    LogCopyAtExit(const LogCopyAtExit&) = delete;
    LogCopyAtExit& operator=(const LogCopyAtExit&) = delete;

  private:
    const ScratchFolder& folder_;
    std::string path_;
};

} // namespace tool
