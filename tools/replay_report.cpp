/*
 * Runs the plug-in's own script in this process against a recording and reports where the two
 * part. replayCommand reads and checks the report, then hands it with its summary to replayReport.
 * That fills a scratch folder, puts a ReplayHost in the game's place and calls the script's main
 * function. Callbacks from the host feed a transcript and the printed lines while the script runs.
 * Once the script has ended, its log is compared with the copy in the report, and the result
 * becomes the exit code.
 */
#include "tools/replay_report.h"

#include "activity/bucket_interaction.h"
#include "activity/gold_pan_interaction.h"
#include "activity/rillstone_manager.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "robbery/robbery_interaction.h"
#include "tools/report_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tool {

namespace {

// A game folder of the replay's own, current while it lives, holding the recorded data files.
class ReplayFolder {
  public:
    // The old working directory is noted before anything changes, so the destructor can return to
    // it. The random number in the folder's name keeps two replays on one machine apart.
    explicit ReplayFolder(const RecordingSummary& summary) : previous_(fs::current_path()) {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("rillstone-replay-" + std::to_string(rd()));
        fs::create_directories(root_ / "Rillstone");
        // The paths are relative and have passed isDataFilePath in checkRecording: "Rillstone/"
        // and a plain name. So the single directory made above is enough for them.
        for (const auto& [path, bytes] : summary.files) {
            std::ofstream out(root_ / path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        // Comes last, when the files are in place: from here on a relative path such as
        // Rillstone/Log.log leads into the scratch folder.
        fs::current_path(root_);
    }
    ~ReplayFolder() {
        std::error_code ec;
        // Leaves the folder before deleting it, since Windows does not remove a directory that is
        // some process's current one. The error_code forms keep a failure from throwing out of a
        // destructor.
        fs::current_path(previous_, ec);
        fs::remove_all(root_, ec);
    }
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // Returns at most the first `limit` bytes, so that lines written after the replay stopped can
    // be left out. Binary mode keeps the count in step with the file size logSize reports. A log
    // that was never made gives an empty text.
    std::string log(std::uintmax_t limit) const {
        std::ifstream in(root_ / "Rillstone" / "Log.log", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str().substr(0, static_cast<std::size_t>(limit));
    }
    std::uintmax_t logSize() const {
        std::error_code ec;
        const std::uintmax_t n = fs::file_size(root_ / "Rillstone" / "Log.log", ec);
        return ec ? 0 : n;
    }

  private:
    fs::path root_;
    fs::path previous_;
};

// One line such as "pan 3, bucket -, robbery 0", where "-" stands for an interaction that does not
// exist at the moment. The text is never empty, which replayReport relies on to print a state at
// the first frame.
std::string statesText() {
    const rs::RillstoneManager* m = rs::processObjects().manager.get();
    if (m == nullptr) return "no activity yet";
    const auto state = [](const char* name, const auto* interaction) {
        return std::string(name) + " " +
               (interaction ? std::to_string(interaction->state()) : std::string("-"));
    };
    return state("pan", m->panInteraction()) + ", " + state("bucket", m->bucketInteraction()) + ", " +
           state("robbery", rs::processObjects().robbery);
}

// The process-wide objects of one replay, made and cleared whatever happens.
struct ReplaySession {
    // Clears the process-wide objects first, so a replay does not start with what an earlier one
    // in this process left behind.
    explicit ReplaySession(ReplayHost& host) {
        rs::resetProcess();
        rs::host::flight::setLimitMiB(0);
        rs::host::setKeySink(rs::applyKeyEvent);
        rs::host::setStandIn(&host);
    }
    ~ReplaySession() {
        rs::host::setStandIn(nullptr);
        rs::host::setKeySink(nullptr);
        rs::resetProcess();
    }
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;
};

} // namespace

namespace {

// Drops each carriage return and splits at line feeds, so "a\r\nb" and "a\nb\n" both give "a" and
// "b". A last line without a line end counts; an empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

} // namespace

std::string compareLogTail(const std::string& log, const std::string& tail) {
    const std::vector<std::string> got = lines(log), want = lines(tail);
    // Must come before the subtraction below, which would wrap around for an unsigned size. An
    // empty tail passes and matches whatever the log holds.
    if (want.size() > got.size())
        return "the replay's log has " + std::to_string(got.size()) + " lines, the report's " +
               std::to_string(want.size());
    const std::size_t offset = got.size() - want.size();
    for (std::size_t k = 0; k < want.size(); ++k)
        if (got[offset + k] != want[k])
            return "line " + std::to_string(offset + k + 1) + " of the replay's log is \"" + got[offset + k] +
                   "\", the report has \"" + want[k] + "\"";
    return "";
}

std::string formatSeenLine(const ReplayTranscript::Line& line) {
    char frame[32];
    // Pads the number to six places so the texts line up; a longer one widens the line. Even 20
    // digits fit: 6 + 20 + 2 characters and the closing zero make 29 of the 32 bytes.
    std::snprintf(frame, sizeof frame, "frame %6llu  ", static_cast<unsigned long long>(line.frame));
    return frame + line.text;
}

// The callbacks set below hold references to these locals, so the script has to be finished before
// the function returns. The folder must outlive the session, because the log is read from it
// afterwards.
ReplayOutcome replayReport(const rs::ReportContent& report, const RecordingSummary& summary,
                           const ReplayOptions& options) {
    ReplayOutcome outcome;
    ReplayFolder folder(summary);
    ReplayHost host(report, options.untilFrame);
    ReplayTranscript transcript;
    // Index of the first transcript line not yet printed. The transcript keeps its lines for the
    // outcome, so each frame's end prints from here on.
    std::size_t printed = 0;
    std::string lastStates;
    std::uintmax_t logAtStop = 0;
    bool stopped = false;
    const auto print = [&](const std::string& line) {
        if (options.print) options.print(line);
    };
    // Call lines are printed at once, while what the player saw waits for the frame's end. With
    // both on, a frame's calls therefore stand above what they showed.
    host.onCall = [&](const ReplayHost::CallSeen& c) {
        transcript.onCall(c);
        if (options.calls)
            print("frame " + std::to_string(c.frame) + "  call " +
                  describeLiveCall(c.hash, c.slots, *c.shape) + " -> " +
                  (c.answer->result.empty() ? std::string("-") : std::to_string(c.answer->result[0])));
    };
    host.onFrameEnd = [&](std::uint64_t frame, std::uint32_t waitMs) {
        transcript.onFrameEnd(frame, waitMs);
        for (; printed < transcript.lines.size(); ++printed)
            print(formatSeenLine(transcript.lines[printed]));
        // Prints the states when they differ from the last ones, and at the first frame, as
        // lastStates starts empty.
        if (options.states) {
            const std::string now = statesText();
            if (now != lastStates) print("frame " + std::to_string(frame) + "  state " + now);
            lastStates = now;
        }
    };
    // Notes the log's length at the stop. What the plug-in may still write while its script
    // unwinds and its objects are cleared lies beyond that length and is cut off by folder.log.
    host.onStop = [&] {
        stopped = true;
        logAtStop = folder.logSize();
    };
    {
        // The inner block ends the session before the outcome is gathered, so the plug-in's
        // objects are gone by the time the log is read.
        ReplaySession session(host);
        // The host leaves the script by throwing ReplayStopped, which is no failure in itself:
        // host.end() tells how the replay went. Other exceptions pass on to the caller, after the
        // session's destructor has run.
        try {
            rs::scriptMain();
        } catch (const ReplayStopped&) {
        }
    }
    outcome.end = host.end();
    outcome.message = host.message();
    if (outcome.end == ReplayHost::End::Running) {
        // The script ended by itself (start-up failed): so did the recorded one, if nothing follows.
        outcome.end = ReplayHost::End::Finished;
        outcome.message = "the plug-in's script ended after frame " + std::to_string(host.frame());
        // A script that returns by itself needs its own reading here: logAtStop starts at 0, and
        // with that limit folder.log would return an empty text.
        logAtStop = folder.logSize();
    }
    (void)stopped;
    outcome.frames = host.frame();
    outcome.seen = transcript.lines;
    outcome.log = folder.log(logAtStop);
    // A report of a whole recording ends its log where the recording ends; one cut short (until,
    // divergence) says nothing of the log's end.
    if (outcome.end == ReplayHost::End::Finished)
        outcome.logDifference = compareLogTail(outcome.log, report.logTail);
    return outcome;
}

namespace {

// Takes digits alone, at most ten, so the largest value is 9999999999 and 64 bits cannot overflow.
// Zero is refused because untilFrame uses it for "to the end". On failure `out` may already have
// been changed.
bool parseFrame(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.size() > 10) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return out > 0;
}

} // namespace

// Returns 2 when the replay cannot start (bad options, a report that fails its checks, another
// version), 1 when replay and recording or their logs part, and 0 when they agree.
int replayCommand(const Args& args) {
    std::string path;
    ReplayOptions options;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--calls") {
            options.calls = true;
        } else if (args[k] == "--state") {
            options.states = true;
        } else if (args[k] == "--until") {
            if (k + 1 >= args.size() || !parseFrame(args[k + 1], options.untilFrame)) {
                std::fputs("rillstone replay: --until needs a frame number (1 or more)\n", stderr);
                return 2;
            }
            // Steps over the number just read; otherwise the next turn would take it for the
            // report's path.
            ++k;
        } else if (path.empty() && args[k].compare(0, 2, "--") != 0) {
            // A second path does not get here, since `path` is filled by then, and ends as an
            // unknown option.
            path = args[k];
        } else {
            std::fprintf(stderr, "rillstone replay: unknown option '%s'\n", args[k].c_str());
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs("usage: rillstone replay REPORT [--until FRAME] [--calls] [--state]\n", stderr);
        return 2;
    }
    rs::ReportContent report;
    std::string error;
    if (!readReport(path, report, error)) {
        std::fprintf(stderr, "rillstone replay: %s\n", error.c_str());
        return 2;
    }
    if (report.version != rs::pluginVersion) {
        std::fprintf(
            stderr,
            "rillstone replay: %s comes from Rillstone %s; this is Rillstone %s, which cannot replay it\n",
            path.c_str(), report.version.c_str(), rs::pluginVersion);
        return 2;
    }
    RecordingSummary summary;
    if (!checkRecording(report, summary, error)) {
        std::fprintf(stderr, "rillstone replay: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    std::printf(
        "== %s: Rillstone %s, build %s; %llu frames recorded%s\n== written because: %s\n", path.c_str(),
        report.version.c_str(), report.build.c_str(), static_cast<unsigned long long>(report.frames),
        report.recordingFull ? " (the recording was full and stopped there)" : "", report.reason.c_str());
    // A differing build is worth a note but does not stop the replay, unlike a differing version
    // above.
    if (report.build != rs::buildId())
        std::printf("== note: built from %s, this is %s: the replay may part from the recording\n",
                    report.build.c_str(), rs::buildId());
    options.print = [](const std::string& line) { std::puts(line.c_str()); };
    const ReplayOutcome outcome = replayReport(report, summary, options);
    std::puts("\n== the log, as the replayed plug-in wrote it");
    std::fputs(outcome.log.c_str(), stdout);
    // Pushes out the buffered text before anything goes to stderr, so the verdict comes after the
    // log when both streams share a terminal.
    std::fflush(stdout);
    if (outcome.end == ReplayHost::End::Diverged) {
        std::fprintf(stderr, "rillstone replay: the replay parts from the recording at %s\n",
                     outcome.message.c_str());
        return 1;
    }
    // Stays empty for a replay cut short by --until, because replayReport compares the logs of a
    // finished one alone.
    if (!outcome.logDifference.empty()) {
        std::fprintf(stderr, "rillstone replay: the replayed log parts from the report's copy: %s\n",
                     outcome.logDifference.c_str());
        return 1;
    }
    std::printf("replay: %llu frames, as recorded (%s)%s\n", static_cast<unsigned long long>(outcome.frames),
                outcome.message.c_str(),
                outcome.end == ReplayHost::End::Finished ? "; the log ends as the report's copy of it" : "");
    return 0;
}

} // namespace tool
