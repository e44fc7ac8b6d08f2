/*
 * Builds one report as a text header followed by raw bytes, and writes it to its own file.
 * reportProblem wraps writeReport, which checks the time since the last report, logs the path,
 * gathers the recording and the log's tail, has encodeReport join them, and prunes old files only
 * after a complete write. The time of the last report and the flag for the help message live in
 * the process objects, so both last from one call to the next.
 */
#include "plugin/problem_report.h"

#include "core/log_file.h"
#include "core/platform.h"
#include "facade/text.h"
#include "host/seam.h"
#include "plugin/process_objects.h"

#include <algorithm>
#include <cstdio>

#if !defined(RILLSTONE_BUILD_ID)
// Stands in when the build defines no id, so the header's build line is still filled.
#define RILLSTONE_BUILD_ID "unknown"
#endif

namespace rs {

namespace {

constexpr const char* helpText = "Rillstone ran into a problem and wrote a report into Rillstone/Reports. "
                                 "Please attach the newest one when "
                                 "you report it.";

// Keeps the header to one line per field: at most 200 bytes, and whatever is not printable ASCII
// becomes '?'. So "a\nb" gives "a?b" and cannot start a line of its own.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

std::string hex(std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The log's last lines, read as bytes (not through the recording: the report is no input).
std::string logTail() {
    std::FILE* file = nullptr;
#if defined(_MSC_VER)
    if (fopen_s(&file, LogFile::path, "rb") != 0) file = nullptr;
#else
    file = std::fopen(LogFile::path, "rb");
#endif
    if (file == nullptr) return {};
    std::string all;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && all.size() < (8u << 20);)
        all.append(buffer, n);
    std::fclose(file);
    std::size_t at = all.size();
    // Walks back from the end, not counting a newline that closes the text, and stops just after
    // the 200th newline found. With a limit of 1, "a\nb\n" would give "b\n". A log with fewer
    // lines runs down to 0 and is returned whole.
    for (std::size_t lines = 0; at > 0; --at)
        if (all[at - 1] == '\n' && at != all.size() && ++lines == report_format::logLines) break;
    return all.substr(at);
}

std::string reportName(const std::tm& t) {
    char name[64];
    std::snprintf(name, sizeof name, "report-%04d%02d%02d-%02d%02d%02d.rsr", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

// Guards the pruning: a file of another name in the folder is never deleted. Seven characters of
// prefix, eight digits, a hyphen at index 15, six digits and four of suffix make 26.
bool isReportName(const std::string& name) {
    if (name.size() != 26 || name.compare(0, 7, "report-") != 0 || name.compare(22, 4, ".rsr") != 0)
        return false;
    for (std::size_t k = 7; k < 22; ++k)
        if (k == 15 ? name[k] != '-' : (name[k] < '0' || name[k] > '9')) return false;
    return true;
}

// The newest ten stay; names sort by their time.
void pruneOldReports() {
    std::vector<std::string> names = platform::filesIn(report_format::folder);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !isReportName(n); }),
        names.end());
    std::sort(names.begin(), names.end());
    // With 12 names the two oldest go. Adding to k, not subtracting from the size, keeps the
    // unsigned arithmetic from wrapping when there are fewer than ten.
    for (std::size_t k = 0; k + report_format::kept < names.size(); ++k)
        std::remove((std::string(report_format::folder) + "/" + names[k]).c_str());
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = platform::createExclusiveBinaryFile(path.c_str());
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write and the partial file is removed.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    std::remove(path.c_str());
    return false;
}

} // namespace

const char* buildId() {
    return RILLSTONE_BUILD_ID;
}

std::string encodeReport(const ReportContent& c) {
    std::string head = report_format::magic;
    head += "version=" + oneLine(c.version) + "\n";
    head += "build=" + oneLine(c.build) + "\n";
    head += "reason=" + oneLine(c.reason) + "\n";
    head += "frames=" + std::to_string(c.frames) + "\n";
    head += std::string("recording-ends=") + (c.recordingFull ? "full" : "complete") + "\n";
    // The two byte counts tell a reader where the recording ends and the log begins, as nothing
    // separates them in the body.
    head += "recording-bytes=" + std::to_string(c.recording.size()) + "\n";
    head += "log-bytes=" + std::to_string(c.logTail.size()) + "\n";
    std::string body(c.recording.begin(), c.recording.end());
    body += c.logTail;
    // The checksum covers the header up to here plus the body, not its own line; a reader has to
    // leave that line out before hashing.
    const std::string checked = head + body;
    head += "checksum=" + hex(host::flight::hashBytes(checked.data(), checked.size())) + "\n\n";
    return head + body;
}

namespace {

bool writeReport(std::string_view reason) {
    ProcessObjects& p = processObjects();
    // Clock and calendar as the recording has them, so that a replay decides alike.
    const std::int64_t now = host::flight::calendar(platform::calendarSeconds());
    // 0 means no report yet. After one at 1000, a call at 1059 is refused and one at 1060 goes on;
    // a clock set back, say to 990, does not block reports.
    if (p.lastReportSeconds != 0 && now - p.lastReportSeconds < report_format::minimumSecondsApart &&
        now >= p.lastReportSeconds)
        return false;
    // Set before anything is written, so a failed attempt also holds off the next one for a
    // minute.
    p.lastReportSeconds = now;
    const std::string path = std::string(report_format::folder) + "/" +
                             reportName(host::flight::localTime(platform::localTime(now)));
    LogFile::write("Rillstone: a problem report goes to " + path + " (" + oneLine(reason) + ")");
    if (!p.reportHelpShown) {
        p.reportHelpShown = true;
        showHelpText(helpText, 10000);
    }
    try {
        ReportContent content;
        content.version = pluginVersion;
        content.build = buildId();
        content.reason = std::string(reason);
        const host::flight::Recorder& recorder = host::flight::recorder();
        recorder.copyTo(content.recording);
        content.frames = recorder.frames();
        content.recordingFull = recorder.full();
        content.logTail = logTail();
        if (!platform::makeFolder(report_format::folder)) return false;
        if (!writeFile(path, encodeReport(content))) return false;
        pruneOldReports();
        return true;
    } catch (...) {
        // Out of memory or the like: the game goes on without a report.
        return false;
    }
}

} // namespace

bool reportProblem(std::string_view reason) {
    // Nothing here may break the game: a report that cannot be made is not made.
    try {
        return writeReport(reason);
    } catch (...) {
        return false;
    }
}

} // namespace rs
