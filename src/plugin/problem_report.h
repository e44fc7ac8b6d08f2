// Reports of what went wrong in a player's game: the plug-in's version and build, the flight
// recording and the last lines of the log, in Rillstone/Reports/report-YYYYMMDD-HHMMSS.rsr.
// `rillstone replay` reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

inline constexpr const char* pluginVersion = "1.0.0";
// The commit the plug-in was built from.
const char* buildId();

struct ReportContent {
    std::string version;
    std::string build;
    std::string reason;
    std::uint64_t frames = 0;
    bool recordingFull = false; // the recording stopped before the report was written
    std::vector<std::uint8_t> recording;
    std::string logTail;
};

namespace report_format {
inline constexpr const char* magic = "RILLSTONE REPORT 1\n";
inline constexpr std::size_t logLines = 200;
inline constexpr const char* folder = "Rillstone/Reports";
inline constexpr std::size_t kept = 10;
inline constexpr std::int64_t minimumSecondsApart = 60;
} // namespace report_format

std::string encodeReport(const ReportContent& content);

// Writes a report now, unless one was written less than a minute ago; the log says where it
// went, and the first of a game shows the player a help message. For a fatal text, a wait that
// gave up at its limit, the developer's F6. False when none was written.
bool reportProblem(std::string_view reason);

} // namespace rs
