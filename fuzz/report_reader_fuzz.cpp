// A problem report of arbitrary bytes, and a flight recording of arbitrary bytes: each is read
// to its end or to one error, never a crash or a hang; the error is never empty; the files it
// names are only data files of the plug-in's folder.
#include "fuzz_support.h"

#include "host/flight_codec.h"
#include "tools/report_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void checkSummary(const tool::RecordingSummary& summary) {
    for (const auto& [path, bytes] : summary.files)
        FUZZ_CHECK(tool::isDataFilePath(path), fuzz::escape(path));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rs::ReportContent report;
    std::string error;
    if (tool::parseReport(bytes, report, error)) {
        tool::RecordingSummary summary;
        if (tool::checkRecording(report, summary, error))
            checkSummary(summary);
        else
            FUZZ_CHECK(!error.empty(), "a recording refused without a reason");
    } else {
        FUZZ_CHECK(!error.empty(), "a report refused without a reason");
    }
    // The same bytes as the recording of a report whose header is sound: the decoder itself.
    rs::ReportContent sealed;
    sealed.recording.assign(data, data + size);
    sealed.frames = 1000;
    tool::RecordingSummary summary;
    if (tool::checkRecording(sealed, summary, error)) checkSummary(summary);
    return 0;
}
