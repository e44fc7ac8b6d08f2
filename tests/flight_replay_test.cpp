// The flight recording replayed: each example scenario, recorded in the simulated game, replays
// against the plug-in's own code to the same log and to what the player saw.
#include "host/seam.h"
#include "plugin/problem_report.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/autopilot_driver.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"
#include "sim/scenario_file.h"
#include "sim/scenario_runner.h"
#include "support/game_fixture.h"
#include "tools/replay_report.h"
#include "tools/report_file.h"
#include "tools/soak_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of a scenario leaves once its game is gone. When the game can't be created, passed
// stays false and the rest stays empty, so passed has to be checked before the other fields mean
// anything.
struct Played {
    bool passed = false;
    std::string log;
    std::vector<std::string> seen; // without their times
    std::string report;            // the report's bytes, of the whole session
};

// Cuts after the first double space only: "a  b  c" becomes "b  c". A line without a double space
// comes back whole.
std::string withoutTime(const std::string& line) {
    const std::size_t at = line.find("  ");
    return at == std::string::npos ? line : line.substr(at + 2);
}

// Reads the shared recorder as it stands at the call. playScenario therefore calls it after the
// game has ended, so that the recording spans the whole session, and before its closing
// rs::resetProcess().
rs::ReportContent currentRecording(const std::string& log) {
    rs::ReportContent c;
    c.version = rs::pluginVersion;
    c.build = rs::buildId();
    // The header fault "control bytes in the reason" searches the encoded report for
    // "reason=test", so the two texts must change together.
    c.reason = "test";
    rs::host::flight::recorder().copyTo(c.recording);
    c.frames = rs::host::flight::recorder().frames();
    c.recordingFull = rs::host::flight::recorder().full();
    c.logTail = log;
    return c;
}

// Plays a scenario (a file, or the text itself) with the shipped data; `prepare` may change the
// game folder first, `inspect` look at it after.
Played playScenario(const std::string& fileOrText,
                    const std::function<void(testing_support::GameFolder&)>& prepare = {},
                    const std::function<void(testing_support::GameFolder&)>& inspect = {}) {
    Played out;
    // The plug-in's objects live as long as the process, which many tests share. The reset here
    // and the one at the end keep one scenario's state out of the next.
    rs::resetProcess();
    testing_support::GameFolder folder;
    folder.copyPackage();
    // Runs after the package is copied and before the game exists, so a file written here, such as
    // Settings.ini, replaces the shipped one and is in place when the plug-in is attached.
    if (prepare) prepare(folder);
    if (simCreateGame(0, 0) == 0) return out;
    sim::Game::current()->attach(rs::libraryEntry);
    sim::Scenario scenario;
    // A line break is what tells scenario text from a file path. Even a scenario of a single step
    // must end in a line break, or it would be opened as a file.
    if (fileOrText.find('\n') == std::string::npos)
        EXPECT_TRUE(sim::loadScenario(fileOrText, scenario).empty());
    else
        EXPECT_TRUE(sim::parseScenario(fileOrText, "t.txt", scenario).empty());
    const sim::ScenarioOutcome outcome = sim::runScenario(scenario, {});
    out.passed = outcome.passed;
    // EXPECT rather than ASSERT: after a failed scenario the lines, the log and the report are
    // still gathered and the game is still destroyed.
    EXPECT_TRUE(out.passed) << outcome.message;
    // The seen lines are asked of the running simulation, so they are copied out before
    // simDestroyGame().
    for (int k = 0; k < simSeenLineCount(); ++k)
        out.seen.push_back(withoutTime(simSeenLine(k)));
    // The game ends before inspect and the log are served, so both find the folder as the finished
    // session left it.
    simDestroyGame();
    if (inspect) inspect(folder);
    out.log = folder.log();
    // The whole log goes in as the report's log tail, which gives a replay the full session to
    // compare with.
    out.report = rs::encodeReport(currentRecording(out.log));
    rs::resetProcess();
    return out;
}

// What a recording shows of what the player saw: all but the player's own doings, the feed and
// the inventory, and where a blip on an entity stood.
bool derivable(const std::string& line, const std::set<std::string>& entityBlips) {
    // A blip is known by its quoted text, quotes included, the same form the replay test puts into
    // entityBlips. With "Camp" in the set, each blip line whose first quoted text is "Camp" is
    // left out. A line without a closing quote has no such key and is kept.
    if (line.compare(0, 5, "blip ") == 0) {
        const std::size_t open = line.find('"'), close = line.find('"', open + 1);
        return close == std::string::npos || entityBlips.count(line.substr(open, close - open + 1)) == 0;
    }
    // The blank at the end of each kind is part of the match, so a longer word that merely begins
    // with "help" doesn't count. A line of a kind not named here is left out of the comparison.
    for (const char* kind : {"help ", "message ", "prompt "})
        if (line.compare(0, std::strlen(kind), kind) == 0) return true;
    return false;
}

// Takes the same three steps for each report: parseReport fills the content, checkRecording fills
// the summary from it, and replayReport needs both. A failed step is recorded as a test failure
// with its error text, but doesn't stop the calling test.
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

// Each entry of the folder becomes a test of its own, so a scenario added there is replayed
// without a change here.
std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RILLSTONE_SOURCE_DIR) + "/../docs/scenarios"))
        files.push_back(entry.path().string());
    // A directory is listed in no promised order; sorting keeps the order of the tests the same on
    // each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// A prompt line's label and control, without its title or what became of it.
std::string promptKey(std::string line) {
    // Ten characters go: the seven of "prompt " and the three after them. A shorter line would
    // make substr throw, so callers pass only lines that begin with "prompt ".
    line = line.substr(10);
    // Each ending is tried once, in this order, so several can come off one line: "Sit (disabled)
    // gone" first loses " gone", then " (disabled)", and leaves "Sit". The size test keeps a line
    // that is nothing but the ending from becoming empty.
    for (const char* end : {" gone", " enabled", " disabled", " (disabled)"})
        if (line.size() > std::strlen(end) &&
            line.compare(line.size() - std::strlen(end), std::strlen(end), end) == 0)
            line.resize(line.size() - std::strlen(end));
    // The title reaches up to the first ": ", so "Camp: Sit" gives "Sit". Without a title the
    // whole rest is the key.
    const std::size_t title = line.find(": ");
    return title == std::string::npos ? line : line.substr(title + 2);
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

// Compares the replay with the game twice: the logs must be equal to the last character, while the
// seen lines are first reduced, on both sides, to those a recording can account for.
TEST_P(ScenarioReplay, ReplaysToTheSameLogAndSight) {
    const Played played = playScenario(GetParam());
    ASSERT_TRUE(played.passed);
    const tool::ReplayOutcome outcome = replay(played.report);
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
    EXPECT_EQ(outcome.log, played.log);
    std::vector<std::string> expected, seen;
    // Only the replay's lines say that a blip is on an entity. The set is filled in a pass of its
    // own because the filter below must know each such blip before it judges the first line, and
    // it is then applied to both sides alike.
    std::set<std::string> entityBlips;
    for (const auto& line : outcome.seen) {
        const std::size_t open = line.text.find('"'), close = line.text.find('"', open + 1);
        if (line.text.find(" on an entity") != std::string::npos && close != std::string::npos)
            entityBlips.insert(line.text.substr(open, close - open + 1));
    }
    for (const auto& line : outcome.seen)
        if (derivable(line.text, entityBlips)) seen.push_back(line.text);
    // Prompts the game itself shows (a campfire's) are no calls of the plug-in's.
    std::set<std::string> ownPrompts;
    // The replay runs the plug-in's calls alone, so a prompt it shows is the plug-in's. The key
    // leaves out the title and the state, so one prompt matches through all its changes.
    for (const auto& line : outcome.seen)
        if (line.text.compare(0, 7, "prompt ") == 0) ownPrompts.insert(promptKey(line.text));
    for (const std::string& line : played.seen)
        if (derivable(line, entityBlips) &&
            (line.compare(0, 7, "prompt ") != 0 || ownPrompts.count(promptKey(line)) != 0))
            expected.push_back(line);
    // The vectors are compared in order, so the same lines in another sequence fail too.
    EXPECT_EQ(seen, expected) << firstDifference(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(DocScenarios, ScenarioReplay, testing::ValuesIn(scenarioFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // The file's stem becomes the end of the test's name, as in
                             // "robbers_never_come". GoogleTest takes only letters, digits and
                             // underscores there and no name twice, which limits how scenario
                             // files may be called.
                             return std::filesystem::path(param.param).stem().string();
                         });

namespace fs = std::filesystem;

// The two F6 presses come 300 ms apart, well within the minute, so only the first may write a
// report. The line breaks make playScenario read this as text and not as a path.
constexpr const char* devModeF6 = R"(set DevTools 1
expect log "initialization completed, took: " within 30000
place spot 10
wait 500
key F2
wait 500
key F6
wait 300
key F6
wait 300
)";

// Lists whatever lies in the folder, not just reports. The time in a report's name has a fixed
// width, so sorting by name also puts the reports in order of age.
std::vector<std::string> reportsIn(const testing_support::GameFolder& folder) {
    std::vector<std::string> names;
    // With an error code a missing Reports folder gives an empty list instead of an exception, so
    // a test can report that nothing was written.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.dataDir() / "Reports", ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Read in binary, since a report's header counts its bytes and its checksum covers them. A file
// that can't be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ProblemReport, F6WritesOneReportAMinuteThatReplaysToItsOwnLog) {
    std::vector<std::string> reports;
    std::string report;
    // The game folder is a local of playScenario, so the names and the bytes are copied out while
    // inspect runs.
    const Played played = playScenario(devModeF6, {}, [&](testing_support::GameFolder& folder) {
        reports = reportsIn(folder);
        if (!reports.empty()) report = readFile(folder.dataDir() / "Reports" / reports.front());
    });
    ASSERT_EQ(reports.size(), 1u) << "the second F6 came within the minute";
    // Only the length is compared, which holds the name to its form and leaves the time in it
    // free.
    EXPECT_EQ(reports.front().size(), std::string("report-20250305-090704.rsr").size());
    EXPECT_NE(played.log.find("Rillstone: a problem report goes to Rillstone/Reports/" + reports.front() +
                              " (F6 in the developer mode)"),
              std::string::npos);
    EXPECT_EQ(std::count_if(played.seen.begin(), played.seen.end(),
                            [](const std::string& l) {
                                return l.find("wrote a report into Rillstone/Reports") != std::string::npos;
                            }),
              1);
    // This replays the file the plug-in itself wrote in mid-game, not played.report, which is made
    // after the end. The log is therefore checked against the one inside the report, through
    // logDifference.
    const tool::ReplayOutcome outcome = replay(report);
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
    EXPECT_EQ(outcome.logDifference, "");
    EXPECT_NE(outcome.log.find("a problem report goes to"), std::string::npos);
}

TEST(ProblemReport, AModelThatNeverLoadsWritesAReportThatReplaysToTheSameOutcome) {
    std::string report;
    const Played played =
        playScenario(std::string(RILLSTONE_SOURCE_DIR) + "/../docs/scenarios/robbers_never_come.txt", {},
                     [&](testing_support::GameFolder& folder) {
                         const std::vector<std::string> names = reportsIn(folder);
                         // A failed ASSERT leaves only this lambda. The report then stays empty
                         // and the parse further down stops the test.
                         ASSERT_EQ(names.size(), 1u);
                         report = readFile(folder.dataDir() / "Reports" / names.front());
                     });
    rs::ReportContent content;
    std::string error;
    ASSERT_TRUE(tool::parseReport(report, content, error)) << error;
    EXPECT_EQ(content.reason, "a wait for the game gave up at its limit of 5000 ms");
    const tool::ReplayOutcome outcome = replay(report);
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
    EXPECT_EQ(outcome.logDifference, "");
    // The replay ends where the report was written: its log is the game's up to there.
    EXPECT_EQ(played.log.compare(0, outcome.log.size(), outcome.log), 0);
    EXPECT_NE(outcome.log.find("a problem report goes to"), std::string::npos);
}

TEST(ProblemReport, TheNewestTenAreKept) {
    std::vector<std::string> reports;
    const auto oldOnes = [](testing_support::GameFolder& folder) {
        fs::create_directories(folder.dataDir() / "Reports");
        // Twelve old reports, 10 to 21, so that each number has two digits and sorts by age.
        for (int k = 10; k < 22; ++k)
            std::ofstream(folder.dataDir() / "Reports" /
                          ("report-20200101-0000" + std::to_string(k) + ".rsr"))
                << "old";
        // A file that is no report must neither be deleted nor count towards the ten.
        std::ofstream(folder.dataDir() / "Reports" / "notes.txt") << "the player's own";
    };
    playScenario(devModeF6, oldOnes,
                 [&](testing_support::GameFolder& folder) { reports = reportsIn(folder); });
    // Twelve old reports and the new one make thirteen, so the three oldest, 10 to 12, go. Nine
    // old ones, the new one and notes.txt remain: eleven names, with notes.txt first because n
    // sorts before r, then number 13.
    ASSERT_EQ(reports.size(), 11u) << testing::PrintToString(reports);
    EXPECT_EQ(reports.front(), "notes.txt");
    EXPECT_EQ(reports[1], "report-20200101-000013.rsr");
    EXPECT_EQ(reports.back().compare(0, 11, "report-2025"), 0) << reports.back();
}

TEST(ProblemReport, AFatalTextWritesAReportAndRecordingOffWritesItWithoutOne) {
    const std::string steps = "expect log \"initialization completed, took: \" within 30000\nwait 50\n";
    for (const char* limit : {"16", "0"}) {
        std::string report;
        const Played played = playScenario(
            steps,
            [&](testing_support::GameFolder& folder) {
                // Takes the place of the shipped settings. "abc" is no number, which brings on the
                // fatal text both rounds wait for; only the recording limit differs between them.
                folder.write("Settings.ini", std::string("DevTools=abc\nFlightRecordingMiB=") + limit + "\n");
            },
            [&](testing_support::GameFolder& folder) {
                const std::vector<std::string> names = reportsIn(folder);
                ASSERT_EQ(names.size(), 1u);
                report = readFile(folder.dataDir() / "Reports" / names.front());
            });
        EXPECT_NE(played.log.find("Fatal: invalid stoi argument"), std::string::npos);
        rs::ReportContent content;
        std::string error;
        ASSERT_TRUE(tool::parseReport(report, content, error)) << error;
        EXPECT_NE(content.reason.find("Fatal: invalid stoi argument"), std::string::npos);
        EXPECT_NE(content.logTail.find("Fatal: invalid stoi argument"), std::string::npos);
        // Without a recording there is nothing to replay, so this round checks the report's texts
        // and that hardly a frame was kept. The round with 16 must also replay to its own log.
        if (std::string(limit) == "0") {
            EXPECT_TRUE(content.recording.empty() || content.frames < 5) << content.frames;
        } else {
            const tool::ReplayOutcome outcome = replay(report);
            EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
            EXPECT_EQ(outcome.logDifference, "");
        }
    }
}

// A report whose header and body were edited, its checksum made to fit again.
std::string resealed(std::string bytes) {
    // The checksum covers the header up to its own line and then the body; its own line and the
    // blank line are left out. The search for the blank line starts at the checksum line, so that
    // line must be the header's last.
    const std::size_t line = bytes.find("checksum=");
    const std::size_t bodyAt = bytes.find("\n\n", line) + 2;
    std::string checked = bytes.substr(0, line) + bytes.substr(bodyAt);
    char sum[20];
    std::snprintf(
        sum, sizeof sum, "%016llx",
        static_cast<unsigned long long>(rs::host::flight::hashBytes(checked.data(), checked.size())));
    // Joins the same two pieces that were hashed, with the new sum of 16 hex digits between them.
    return bytes.substr(0, line) + "checksum=" + sum + "\n\n" + bytes.substr(bodyAt);
}

// Changes the first match only; the header stands before the body, so a header key is found there.
// When the text is missing the test fails and the bytes come back unchanged.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

// The replay command on these bytes, as a file: its exit status.
int replayFile(const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / "rillstone-bad-report.rsr";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the command opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    const int status = tool::replayCommand({path.string()});
    fs::remove(path);
    return status;
}

// Plays one scenario for the whole suite, since only its report is needed. The tests share that
// string read-only and damage copies of it, so their order doesn't matter.
class BadReport : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        report_ = new std::string(
            playScenario(std::string(RILLSTONE_SOURCE_DIR) + "/../docs/scenarios/set_up_station.txt").report);
    }
    static void TearDownTestSuite() {
        delete report_;
        report_ = nullptr;
    }
    static const std::string& report() { return *report_; }
    static std::string* report_;
};
std::string* BadReport::report_ = nullptr;

TEST_F(BadReport, CutAtEveryTenthByteIsOneClearError) {
    ASSERT_GT(report().size(), 1000u);
    // Begins with the empty report and stays below the full size, so each piece is really cut.
    for (std::size_t n = 0; n < report().size(); n += 10) {
        rs::ReportContent content;
        std::string error;
        EXPECT_FALSE(tool::parseReport(report().substr(0, n), content, error)) << n;
        EXPECT_NE(error, "") << n;
    }
    // Cut, then sealed again as if whole: the recording's own bounds still hold.
    for (std::size_t n = report().size() / 2; n < report().size(); n += report().size() / 37) {
        std::string cut = report().substr(0, n);
        const std::size_t bytesAt = cut.find("recording-bytes=");
        // Declares all that is left after the header as recording: with a body that starts at 400
        // and a cut at 2000, 1600 bytes. With the log then set to 0 the sizes add up, and only the
        // recording's content can show the cut.
        cut = resealed(replaced(cut, cut.substr(bytesAt, cut.find('\n', bytesAt) - bytesAt),
                                "recording-bytes=" + std::to_string(n - (cut.find("\n\n") + 2))));
        cut = resealed(replaced(cut,
                                cut.substr(cut.find("log-bytes="),
                                           cut.find('\n', cut.find("log-bytes=")) - cut.find("log-bytes=")),
                                "log-bytes=0"));
        rs::ReportContent content;
        std::string error;
        // A refusal at this stage is accepted as well; what does parse must be refused by
        // checkRecording.
        if (!tool::parseReport(cut, content, error)) continue;
        tool::RecordingSummary summary;
        EXPECT_FALSE(tool::checkRecording(content, summary, error)) << n;
        EXPECT_NE(error.find("recording"), std::string::npos) << error;
    }
    EXPECT_EQ(replayFile(report().substr(0, report().size() - 1)), 2);
    // The whole report must give 0, which shows that the 2 above comes from the missing byte.
    EXPECT_EQ(replayFile(report()), 0);
}

// One way to damage the good report: edit returns a changed copy, and error is looked for within
// the message.
struct HeaderFault {
    const char* name;
    std::function<std::string(const std::string&)> edit;
    const char* error; // a part of the one error it gives
};

TEST_F(BadReport, EachFaultOfTheHeaderGivesItsError) {
    // Most edits put characters before the old value: "log-bytes=1" turns 500 into 1500. Where an
    // edit is resealed the checksum fits again, so the error has to come from the check that the
    // row names.
    const std::vector<HeaderFault> faults = {
        {"not a report",
         [](const std::string& r) { return replaced(r, "RILLSTONE REPORT 1", "RILLSTONE REPORT 9"); },
         "not a Rillstone report"},
        {"empty file", [](const std::string&) { return std::string(); }, "not a Rillstone report"},
        {"a line missing", [](const std::string& r) { return replaced(r, "build=", "bild="); },
         "\"build\" line"},
        {"frames not a number",
         [](const std::string& r) { return resealed(replaced(r, "frames=", "frames=x")); }, "out of place"},
        {"frames beyond any game",
         [](const std::string& r) { return resealed(replaced(r, "frames=", "frames=99999999999")); },
         "out of place"},
        {"recording-ends unknown",
         [](const std::string& r) {
             return resealed(replaced(r, "recording-ends=complete", "recording-ends=half"));
         },
         "out of place"},
        {"sizes larger than the file",
         [](const std::string& r) { return resealed(replaced(r, "log-bytes=", "log-bytes=1")); },
         "cut short"},
        {"bytes after the end", [](const std::string& r) { return r + "x"; }, "longer than its header says"},
        {"checksum off", [](const std::string& r) { return replaced(r, "checksum=", "checksum=0"); },
         "out of place"},
        {"a byte of the body changed",
         [](const std::string& r) {
             std::string b = r;
             // Flips one bit near the end and keeps the length. It isn't resealed, so the checksum
             // is what must notice.
             b[b.size() - 40] ^= 0x20;
             return b;
         },
         "checksum does not match"},
        {"control bytes in the reason",
         [](const std::string& r) {
             return resealed(replaced(r, "reason=test", std::string("reason=te\x01t")));
         },
         "not text"},
        {"no blank line after the header", [](const std::string& r) { return replaced(r, "\n\n", "\nX"); },
         "does not end where it should"},
        {"frames fewer than recorded",
         [](const std::string& r) {
             // 7 is the length of "frames=". The header stays well formed with its count set to 3,
             // so it takes a look into the recording to find the fault.
             const std::size_t at = r.find("frames=") + 7;
             return resealed(r.substr(0, at) + "3" + r.substr(r.find('\n', at)));
         },
         "more frames than the report says"},
    };
    for (const HeaderFault& f : faults) {
        const std::string bytes = f.edit(report());
        rs::ReportContent content;
        std::string error;
        bool ok = tool::parseReport(bytes, content, error);
        tool::RecordingSummary summary;
        // Runs only when the parse succeeded, so error holds the message of the first step that
        // refused.
        if (ok) ok = tool::checkRecording(content, summary, error);
        EXPECT_FALSE(ok) << f.name;
        EXPECT_NE(error.find(f.error), std::string::npos) << f.name << ": " << error;
        EXPECT_EQ(replayFile(bytes), 2) << f.name;
    }
}

TEST_F(BadReport, AReportOfAnotherVersionIsRefusedWithItsVersion) {
    // Sealed again, so that the version is the only thing wrong. The searched text must follow
    // rs::pluginVersion: when that changes, replaced finds nothing and fails here.
    const std::string other = resealed(replaced(report(), "version=1.0.0", "version=0.9.2"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(replayFile(other), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("comes from Rillstone 0.9.2"), std::string::npos) << said;
}

TEST_F(BadReport, AnEditedRecordingStopsAtTheCallItChangedNamingBothSides) {
    rs::ReportContent content;
    std::string error;
    ASSERT_TRUE(tool::parseReport(report(), content, error));
    // A wait of another length, some frames in: the plug-in's own wait then differs.
    std::size_t changed = 0;
    rs::host::flight::Decoder decoder(content.recording.data(), content.recording.size(), content.frames);
    rs::host::flight::Event e;
    // The offset is taken before next() moves on, so at is the first byte of the event just
    // decoded. A next byte below 0x7F can grow by one without reaching its top bit, so the event
    // keeps its length.
    for (std::size_t at = decoder.offset(); decoder.next(e); at = decoder.offset())
        if (e.kind == rs::host::flight::Tag::Wait && decoder.frame() > 100 && content.recording[at] == 4 &&
            content.recording[at + 1] < 0x7F) {
            ++content.recording[at + 1];
            changed = at;
            break;
        }
    // Zero means that no wait fitted; a match lies more than 100 frames in and so never at offset
    // 0.
    ASSERT_NE(changed, 0u);
    tool::RecordingSummary summary;
    if (!tool::checkRecording(content, summary, error)) return; // damaged past reading: also fine
    const tool::ReplayOutcome outcome = tool::replayReport(content, summary, {});
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Diverged);
    EXPECT_NE(outcome.message.find("frame "), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("the recording has"), std::string::npos) << outcome.message;
}

TEST(SoakReplay, OneHundredThousandFramesOfAHostileGameReplayToTheSameLog) {
    const fs::path path = fs::temp_directory_path() / "rillstone-soak-report.rsr";
    tool::SoakOptions options;
    // A fixed seed, so that a failure can be run again.
    options.seed = 1;
    options.frames = 100000;
    options.reportPath = path.string();
    const tool::SoakResult soak = tool::runSoak(options);
    ASSERT_TRUE(soak.passed) << soak.failure;
    const std::string bytes = readFile(path);
    // The bytes are in memory by now, so the file is gone even if the replay fails.
    fs::remove(path);
    const tool::ReplayOutcome outcome = replay(bytes);
    EXPECT_EQ(outcome.end, tool::ReplayHost::End::Finished) << outcome.message;
    EXPECT_EQ(outcome.logDifference, "");
    // Keeps a replay that finished after a few frames from passing for the long run.
    EXPECT_GT(outcome.frames, 50000u);
}

} // namespace
