/*
 * Runs start-up and the first frames of the script in a simulated game and checks what reaches the
 * log, the screen and the host. Each test first puts its data files in place, because start-up
 * reads them, then starts the game and looks at the results. A test that starts more than once
 * also resets the game and the process-wide state in between. The later tests keep the script
 * running after start-up, to follow recurring errors and the developer key over many frames.
 */
#include "support/game_fixture.h"

#include "data/data_files.h"
#include "data/settings.h"
#include "plugin/error_report.h"
#include "sim/core_state.h"
#include "sim/screen_state.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

using testing_support::GameTest;

namespace {

// The screen shows this same text whatever made start-up fail; the cause is looked for in the log.
constexpr const char* failureNotice = "Failed to load Rillstone, please check the logs for more info.";

class StartUpTest : public GameTest {
  protected:
    // The texts come in the order shown and pile up over the game's life, so a notice shown twice
    // appears twice.
    std::vector<std::string> shownMessages() {
        std::vector<std::string> out;
        for (const auto& m : game->state<sim::Screen>().messages)
            out.push_back(m.text);
        return out;
    }
    // The argument is a trace size taken earlier in the same game. A size from another game could
    // be larger and make the unsigned difference wrap round.
    std::size_t hostCallsSince(std::size_t from) const { return game->trace().size() - from; }
};

TEST_F(StartUpTest, CompletesWithSevenYieldsAndReportsItsTime) {
    writeMinimalData();
    startGame();
    ASSERT_FALSE(game->scriptFinished());
    const auto messages = folder.logMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Rillstone - 1.0.0");
    EXPECT_EQ(messages[1], "if you want to report an issue, please attach this file's contents.");
    EXPECT_EQ(messages[2], std::string(75, '='));
    const std::string last = messages.back();
    // regex_match must cover the whole line, so any text after "ms" fails the test too.
    const std::regex took("initialization completed, took: (\\d+)ms");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(last, m, took)) << last;
    // Seven 100 ms yields, and the frames in between that the loaders take.
    EXPECT_GE(std::stoi(m[1]), 700);
    // The seven yields account for 700 ms, which leaves the loaders' frames less than 300.
    EXPECT_LT(std::stoi(m[1]), 1000);
    EXPECT_TRUE(shownMessages().empty());
    // Both decorators are registered.
    EXPECT_EQ(game->state<sim::CoreState>().decorators,
              (std::set<std::string>{"SH_Rillstone_loot_item", "SH_Rillstone_loot_money"}));
}

TEST_F(StartUpTest, LogLineFormat) {
    writeMinimalData();
    startGame();
    const std::string log = folder.log();
    // 5 March 2025, 9:07:03 on the simulated machine: no leading zeros anywhere.
    EXPECT_EQ(log.rfind("[5/3/2025 9:7:3] Rillstone - 1.0.0\n", 0), 0u) << log.substr(0, 60);
    // Only the first line of a message carries the time stamp.
    EXPECT_NE(log.find("\nif you want to report an issue, please attach this file's contents.\n"),
              std::string::npos);
}

TEST_F(StartUpTest, RequiredDataFileMissingOrMalformedStopsStartUp) {
    const struct {
        const char* file;
        const char* content; // nullptr: removed
        const char* lastLogLine;
    } cases[] = {
        {"Lang.dat", nullptr, "unable to load from data file, please make sure it exists."},
        {"GeneralMeta.dat", "no equals sign\n",
         "data file 'Rillstone/GeneralMeta.dat' is corruped at line: 0"},
        {"GoldStandLocations.dat", nullptr, "unable to load from data file, please make sure it exists."},
        {"RewardsTable.dat", "a=1\nb\n", "data file 'Rillstone/RewardsTable.dat' is corruped at line: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a complete set of files and spoils just one, so the logged line
        // can only come from that file.
        rs::resetProcess();
        writeMinimalData();
        if (c.content)
            folder.write(c.file, c.content);
        else
            folder.remove(c.file);
        game.reset();
        startGame();
        EXPECT_TRUE(game->scriptFinished());
        EXPECT_EQ(folder.logMessages().back(), c.lastLogLine);
        EXPECT_EQ(shownMessages(), std::vector<std::string>{failureNotice});
        EXPECT_FALSE(logHas("TutorialFlags didn't load properly, continuing anyway."));
        // Nothing happens afterwards.
        const std::size_t calls = game->trace().size();
        game->runFrames(10);
        EXPECT_EQ(hostCallsSince(calls), 0u);
    }
}

// Without Settings.ini both settings still answer, with the defaults "0" and "1".
TEST_F(StartUpTest, OptionalFilesMissing) {
    writeMinimalData();
    folder.remove("TutorialFlags.dat");
    folder.remove("Settings.ini");
    startGame();
    EXPECT_FALSE(game->scriptFinished());
    EXPECT_TRUE(logHas("TutorialFlags didn't load properly, continuing anyway."));
    // The capital U tells this message of the settings from the one for a missing required file,
    // which begins with a small u.
    EXPECT_TRUE(logHas("Unable to load from data file, please make sure it exists."));
    EXPECT_EQ(rs::processObjects().settings->getString("DevTools"), "0");
    EXPECT_EQ(rs::processObjects().settings->getString("BlipsMode"), "1");
}

// Logging must not bring the folder back, so the notice on the screen is the only sign of the
// failure.
TEST_F(StartUpTest, WithoutTheDataFolderNothingIsLoggedAndStartUpFails) {
    std::filesystem::remove_all(folder.dataDir());
    startGame();
    EXPECT_TRUE(game->scriptFinished());
    EXPECT_FALSE(std::filesystem::exists(folder.dataDir()));
    EXPECT_EQ(shownMessages(), std::vector<std::string>{failureNotice});
}

TEST_F(StartUpTest, AnErrorDuringStartUpFailsItCleanly) {
    writeMinimalData();
    // Rewards are keyed by the item's hash written as a signed decimal number. The line is
    // well-formed, so the load accepts it, and the failure comes when "lots" is turned into a
    // number.
    const std::int32_t pebble = static_cast<std::int32_t>(sim::joaat("provision_pebble"));
    folder.write("RewardsTable.dat", std::to_string(pebble) + "=lots\n");
    startGame();
    EXPECT_TRUE(game->scriptFinished());
    EXPECT_EQ(shownMessages(), std::vector<std::string>{failureNotice});
    // This is the wording of Microsoft's standard library for a failed std::stoi; other libraries
    // word it differently.
    EXPECT_TRUE(logHas("start-up failed: invalid stoi argument"));
}

// The first start completes and logs its time. That line being gone, and the title standing once
// instead of twice, shows that the second start began with an empty log.
TEST_F(StartUpTest, SecondStartEmptiesTheLog) {
    writeMinimalData();
    startGame();
    game.reset();
    rs::resetProcess();
    folder.write("GeneralMeta.dat", "broken\n");
    startGame();
    EXPECT_EQ(logCount("Rillstone - 1.0.0"), 1);
    EXPECT_FALSE(logHas("initialization completed, took: "));
}

class FrameTest : public StartUpTest {
  protected:
    // Counts the lines that report repeats, whichever error they belong to.
    int countLines() const {
        int n = 0;
        for (const std::string& m : folder.logMessages())
            n += m.rfind("repeated ", 0) == 0;
        return n;
    }
};

// An error that recurs every frame is logged and shown once; its repeats are counted and the count
// logged at most once a minute while it grows, and when another error takes its place.
TEST_F(FrameTest, ARecurringErrorIsReportedOnceAndItsRepeatsCounted) {
    // "many" is accepted when the settings load and fails only when a frame reads it as a number,
    // so start-up completes and the error then recurs.
    writeMinimalData();
    folder.write("Settings.ini", "BlipsMode=many\n");
    startGame();
    game->runFrames(30);
    const std::string fatal = "Fatal: invalid stoi argument, check the logs for more info.";
    EXPECT_EQ(logCount("Something wrong happened"), 1);
    EXPECT_EQ(logCount(fatal), 1);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{fatal});
    EXPECT_FALSE(game->scriptFinished());

    // A minute on: one line with the count so far, and the notice shown once more.
    game->runFor(rs::ErrorReport::countIntervalMs);
    EXPECT_EQ(countLines(), 1);
    const std::vector<std::string> lines = folder.logMessages();
    const auto counted = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& m) { return m.rfind("repeated ", 0) == 0; });
    ASSERT_NE(counted, lines.end());
    // "repeated " is nine characters long, so the number starts at offset 9, and strtol stops at
    // the space after it.
    const long repeats = std::strtol(counted->c_str() + 9, nullptr, 10);
    EXPECT_GT(repeats, 1000) << *counted;
    EXPECT_NE(counted->find(" times since it was first logged: " + fatal), std::string::npos) << *counted;
    EXPECT_EQ(shownMessages().size(), 2u);
    EXPECT_EQ(logCount("Something wrong happened"), 1);

    // Another error: the first one's count, then the new one reported.
    folder.write("Settings.ini", "BlipsMode=99999999999\n");
    // Loading the settings again changes them under the running script. The value has eleven
    // digits and exceeds the largest int, 2147483647, so std::stoi now fails with its range error
    // instead of the earlier one.
    rs::dataFiles().settings->load(rs::dataFilePath("Settings.ini"), {{"DevTools", "0"}, {"BlipsMode", "1"}});
    game->runFrames(3);
    const std::string outOfRange = "Fatal: stoi argument out of range, check the logs for more info.";
    // The second count belongs to the first error: it is written when the new one takes its place,
    // without waiting for the minute to end.
    EXPECT_EQ(countLines(), 2);
    EXPECT_EQ(logCount("Something wrong happened"), 2);
    EXPECT_EQ(logCount(outOfRange), 1);
    EXPECT_EQ(shownMessages().back(), outOfRange);

    // Mended: the last count is logged within the minute, and nothing more after it.
    folder.write("Settings.ini", "BlipsMode=1\n");
    rs::dataFiles().settings->load(rs::dataFilePath("Settings.ini"), {{"DevTools", "0"}, {"BlipsMode", "1"}});
    // The extra second carries the run past the moment the count falls due. The same stretch
    // again, below, shows that a count which no longer grows is not repeated.
    game->runFor(rs::ErrorReport::countIntervalMs + 1000);
    EXPECT_EQ(countLines(), 3);
    EXPECT_NE(folder.logMessages().back().find(outOfRange), std::string::npos);
    game->runFor(rs::ErrorReport::countIntervalMs + 1000);
    EXPECT_EQ(countLines(), 3);
}

TEST_F(FrameTest, ANonNumericDevToolsSettingIsReportedOnce) {
    writeMinimalData();
    folder.write("Settings.ini", "DevTools=on\n");
    startGame();
    game->runFrames(20);
    const std::string fatal = "Fatal: invalid stoi argument, check the logs for more info.";
    EXPECT_EQ(logCount(fatal), 1);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{fatal});
    EXPECT_FALSE(game->scriptFinished());
}

// 113 is the Windows virtual-key code of F2. The two frames after each tap let the script act on
// one release before the next tap, so the mode goes on, then off.
TEST_F(FrameTest, F2TogglesDeveloperModeOnlyWithTheSetting) {
    writeMinimalData();
    folder.write("Settings.ini", "DevTools=1\n");
    startGame();
    for (int n = 0; n < 2; ++n) {
        game->tapKey(113);
        game->runFrames(2);
    }
    EXPECT_EQ(shownMessages(), (std::vector<std::string>{"Debug tools ON", "Debug tools OFF"}));
    EXPECT_FALSE(rs::process().devToolsEnabled);
}

TEST_F(FrameTest, WithoutTheSettingF2IsNotConsumed) {
    writeMinimalData();
    startGame();
    game->tapKey(113);
    game->runFrames(2);
    EXPECT_TRUE(shownMessages().empty());
    // Had the script used up the release, this would already be false. After another 100 ms it is
    // too old to count.
    EXPECT_TRUE(rs::process().keyboard.wasReleased(113, false)) << "the release stays until it ages out";
    game->runFor(100);
    EXPECT_FALSE(rs::process().keyboard.wasReleased(113, false));
}

} // namespace
