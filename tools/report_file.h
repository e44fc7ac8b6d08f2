// Reading a problem report (Rillstone/Reports/*.rsr): a report is outside input, so every fault
// of it is one clear error, never a crash or a hang.
#pragma once

#include "host/flight_codec.h"
#include "plugin/problem_report.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tool {

// Parses the bytes of a report; false with the reason in `error`.
bool parseReport(const std::string& bytes, rs::ReportContent& out, std::string& error);
bool readReport(const std::string& path, rs::ReportContent& out, std::string& error);

// Decodes the whole recording once: its frame count must be the header's, the files it read
// must be ones the plug-in's folder holds. Collects the first content of each file.
struct RecordingSummary {
    std::uint64_t frames = 0;
    std::uint64_t events = 0;
    std::map<std::string, std::vector<std::uint8_t>> files; // by path; absent ones not listed
};
bool checkRecording(const rs::ReportContent& report, RecordingSummary& out, std::string& error);

// A data file name the replay may create: "Rillstone/" and a plain name.
bool isDataFilePath(const std::string& path);

} // namespace tool
