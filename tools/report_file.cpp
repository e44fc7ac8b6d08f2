/*
 * Reads a problem report and checks it before its contents are used. readReport loads the file
 * within a size limit and passes the bytes to parseReport, which checks header, sizes and checksum
 * before it fills the result. checkRecording then decodes the recording once, counts its frames
 * and collects the data files for the replay. Each returns false at the first fault, with the
 * reason in `error`.
 */
#include "tools/report_file.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace tool {

namespace {

// 4 GiB for the recording and 64 MiB for the log. The first does not fit in 32 bits, so the
// constants are 64-bit before the shift.
constexpr std::uint64_t maxRecordingBytes = 4096ull << 20;
constexpr std::uint64_t maxLogBytes = 64ull << 20;
// A day and more of frames; a report claiming more is not one the plug-in wrote.
constexpr std::uint64_t maxFrames = 100000000;

// Twelve digits at most, so the sum cannot overflow 64 bits before it meets the limit. "0" is
// accepted, "007" is not. `out` may be changed even when the answer is false.
bool number(const std::string& text, std::uint64_t limit, std::uint64_t& out) {
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text[0] == '0')) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return out <= limit;
}

// Holds whether char is signed or not: a byte of 0x80 or more is either negative, below 0x20, or
// at least 0x7F.
bool printable(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

} // namespace

bool parseReport(const std::string& bytes, rs::ReportContent& out, std::string& error) {
    const std::string magic = rs::report_format::magic;
    if (bytes.compare(0, magic.size(), magic) != 0) {
        error =
            "not a Rillstone report (it does not begin with \"" + magic.substr(0, magic.size() - 1) + "\")";
        return false;
    }
    static const char* const keys[] = {"version",        "build",           "reason",    "frames",
                                       "recording-ends", "recording-bytes", "log-bytes", "checksum"};
    std::string values[8];
    std::size_t at = magic.size();
    std::size_t checksumLine = 0;
    // The keys must come in exactly this order, one "key=value" line each, so values[k] belongs to
    // keys[k]. A line longer than 300 bytes is refused before it is copied.
    for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos || end - at > 300) {
            error =
                "the report's header is cut short or damaged (at its \"" + std::string(keys[k]) + "\" line)";
            return false;
        }
        const std::string line = bytes.substr(at, end - at);
        const std::string key = std::string(keys[k]) + "=";
        if (line.compare(0, key.size(), key) != 0) {
            error = "the report's header has \"" + (printable(line) ? line.substr(0, 40) : std::string("?")) +
                    "\" where its \"" + keys[k] + "\" line belongs";
            return false;
        }
        values[k] = line.substr(key.size());
        if (!printable(values[k])) {
            error = std::string("the report's \"") + keys[k] + "\" line holds bytes that are not text";
            return false;
        }
        // Keeps where the checksum's line begins, because the checksum covers the header up to
        // this point.
        if (k == 7) checksumLine = at;
        at = end + 1;
    }
    // An empty line closes the header; the recording's bytes start right after it.
    if (at >= bytes.size() || bytes[at] != '\n') {
        error = "the report's header does not end where it should";
        return false;
    }
    ++at;
    std::uint64_t frames = 0, recordingBytes = 0, logBytes = 0;
    if (!number(values[3], maxFrames, frames) || !number(values[5], maxRecordingBytes, recordingBytes) ||
        !number(values[6], maxLogBytes, logBytes) || (values[4] != "complete" && values[4] != "full") ||
        values[7].size() != 16) {
        error = "the report's header holds a value that is out of place (frames, sizes, recording-ends or "
                "checksum)";
        return false;
    }
    // Recording and log must fill the rest exactly. Both sizes have passed their limits, so the
    // sum cannot wrap around, and the cuts below stay within the bytes.
    if (bytes.size() - at != recordingBytes + logBytes) {
        error = "the report is " +
                std::string(bytes.size() - at < recordingBytes + logBytes ? "cut short"
                                                                          : "longer than its header says") +
                ": its header announces " + std::to_string(recordingBytes + logBytes) +
                " bytes of recording and log, it holds " + std::to_string(bytes.size() - at);
        return false;
    }
    // The hash runs over the text before the checksum line joined to what follows the empty line,
    // leaving out those two lines. It is compared as text, 16 lower-case hex digits with leading
    // zeros, so upper-case digits do not match.
    std::string checked = bytes.substr(0, checksumLine);
    checked.append(bytes, at, std::string::npos);
    char expected[20];
    std::snprintf(
        expected, sizeof expected, "%016llx",
        static_cast<unsigned long long>(rs::host::flight::hashBytes(checked.data(), checked.size())));
    if (values[7] != expected) {
        error = "the report is damaged: its checksum does not match its contents";
        return false;
    }
    // `out` is first written here, so a refused report leaves the caller's content as it was.
    out.version = values[0];
    out.build = values[1];
    out.reason = values[2];
    out.frames = frames;
    out.recordingFull = values[4] == "full";
    out.recording.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + recordingBytes));
    out.logTail = bytes.substr(at + recordingBytes);
    return true;
}

bool readReport(const std::string& path, rs::ReportContent& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the first test catches. The size is checked before the
    // buffer is made, with 4096 bytes allowed for the header, whose eight lines take at most 8 x
    // 301 = 2408.
    if (size < 0 || static_cast<std::uint64_t>(size) > maxRecordingBytes + maxLogBytes + 4096) {
        error = path + " is too large to be a report";
        return false;
    }
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // An empty file skips the read and is refused by parseReport for its missing first line.
    if (size > 0 && !in.read(bytes.data(), size)) {
        error = "cannot read " + path;
        return false;
    }
    if (!parseReport(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Accepts "Rillstone/a.txt" but not "Rillstone/a/b": neither kind of slash is among the allowed
// characters, so the file stays directly in that folder. Log.log is refused because the replayed
// plug-in writes it, and its contents are compared afterwards.
bool isDataFilePath(const std::string& path) {
    const std::string folder = "Rillstone/";
    if (path.compare(0, folder.size(), folder) != 0 || path.size() == folder.size() || path.size() > 100)
        return false;
    const std::string name = path.substr(folder.size());
    if (name == "." || name == ".." || name == "Log.log") return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// Expects an empty summary, as events and files are added to what `out` already holds.
bool checkRecording(const rs::ReportContent& report, RecordingSummary& out, std::string& error) {
    rs::host::flight::Decoder decoder(report.recording.data(), report.recording.size(), report.frames);
    rs::host::flight::Event e;
    while (decoder.next(e)) {
        ++out.events;
        if (e.kind != rs::host::flight::Tag::File) continue;
        if (!isDataFilePath(e.path)) {
            error = "the recording names a file the plug-in does not read: \"" +
                    (printable(e.path) ? e.path : std::string("?")) + "\"";
            return false;
        }
        // Keeps the first content found, because the replay fills its folder once, before the
        // script starts. Later events for the same path do not replace it.
        if (e.present && out.files.find(e.path) == out.files.end()) out.files[e.path] = e.fileBytes;
    }
    // next() ends the loop both at the end and at damage, so the error has to be looked at before
    // the frame count is used.
    if (!decoder.error().empty()) {
        error = "the recording is damaged: " + decoder.error();
        return false;
    }
    out.frames = decoder.frame();
    if (out.frames != report.frames) {
        error = "the recording holds " + std::to_string(out.frames) + " frames where the header says " +
                std::to_string(report.frames);
        return false;
    }
    return true;
}

} // namespace tool
