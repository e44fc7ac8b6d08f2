// The spots of GoldStandLocations.dat at start-up: a file that only restates the built-in spots
// starts exactly as one without spot lines, and every spot line that holds no spot stops start-up
// with the text `rillstone check` prints for it.
#include "data/gold_stand_spots.h"
#include "sim/game.h"
#include "sim/screen_state.h"
#include "support/game_fixture.h"
#include "tools/check_folder.h"

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

using testing_support::GameTest;

namespace {

// Nine significant digits are enough to carry a float through text and back unchanged, so the
// parsed spots equal the built-in ones bit for bit. With fewer digits some coordinates would come
// back slightly off and the comparison of host calls would report a difference.
std::string builtInSpotLines() {
    std::string text = "; the fourteen built-in spots, spelt out\n";
    for (const rs::GoldStandSpot& s : rs::builtInGoldStandSpots()) {
        // Seven numbers of at most 15 characters each, with the key, the commas and the line end,
        // stay well below 200.
        char line[200];
        std::snprintf(line, sizeof line, "spot.%d=%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", s.id,
                      s.standPosition.x, s.standPosition.y, s.standPosition.z, s.heading, s.bucketPosition.x,
                      s.bucketPosition.y, s.bucketPosition.z);
        text += line;
    }
    return text;
}

class SpotLinesTest : public GameTest {
  protected:
    // Host calls of start-up and the first frames, as text.
    std::vector<std::string> startUpCalls(const std::string& locations) {
        // A test calls this more than once, so the process state, the data files and the game are
        // each renewed; the given locations replace those of the minimal data.
        rs::resetProcess();
        writeMinimalData();
        folder.write("GoldStandLocations.dat", locations);
        game.reset();
        startGame();
        EXPECT_FALSE(game->scriptFinished()) << folder.log();
        game->runFrames(3);
        // Addresses of the texts handed over differ from run to run; their contents are in the notes.
        const std::regex address("0x[0-9A-F]{9,}");
        // The pattern asks for nine or more hex digits. A 32-bit value written in hex has at most
        // eight, so it keeps its text and still counts in the comparison.
        std::vector<std::string> calls;
        for (const sim::TraceEntry& e : game->trace())
            calls.push_back(std::regex_replace(sim::formatTraceEntry(e), address, "0x..."));
        return calls;
    }
};

TEST_F(SpotLinesTest, TheBuiltInSpotsSpeltOutStartAsAFileWithoutSpotLines) {
    const std::vector<std::string> none = startUpCalls("; spots are built in\n");
    // An empty result means equal. The lengths are compared only after the common part has
    // matched: five calls against six that begin alike give "a different number of calls".
    const auto firstDifference = [&](const std::vector<std::string>& calls) {
        for (std::size_t k = 0; k < calls.size() && k < none.size(); ++k)
            if (calls[k] != none[k]) return calls[k] + "\n  in place of\n" + none[k];
        return calls.size() == none.size() ? std::string() : std::string("a different number of calls");
    };
    EXPECT_EQ(firstDifference(startUpCalls("")), "");
    EXPECT_EQ(firstDifference(startUpCalls(builtInSpotLines())), "");
    EXPECT_EQ(rs::goldStandLocationIds(),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// The lines are written in the order 15, 3, 10, yet the ids come out ascending, with 3 gone and 15
// at the end.
TEST_F(SpotLinesTest, MovedAddedAndRemovedSpotsAreRegisteredInIdOrder) {
    startUpCalls(
        "spot.15=300,300,100,90,302.86,298.343,98.983\nspot.3=none\nspot.10=-40,1640,120,180,-38.3,1642.9,"
        "119\n");
    EXPECT_EQ(rs::goldStandLocationIds(),
              (std::vector<std::int32_t>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    const rs::GoldStandLocation* moved = rs::findGoldStandLocation(10);
    ASSERT_NE(moved, nullptr);
    // 1640 and 180 are the second and fourth numbers of the line for spot 10.
    EXPECT_EQ(moved->standPosition.y, 1640.0f);
    EXPECT_EQ(moved->heading, 180.0f);
    EXPECT_EQ(rs::findGoldStandLocation(3), nullptr);
    EXPECT_NE(rs::findGoldStandLocation(15), nullptr);
}

// The message is what follows the file, line number and severity; the logged text only has to
// begin with it.
struct BrokenSpot {
    const char* line;
    const char* message;
};

TEST_F(SpotLinesTest, ABrokenSpotLineStopsStartUpWithTheTextTheCheckerPrints) {
    // The cases cover the count of numbers, each number's form, the heading's range and the key.
    // 1e39 is well-formed but exceeds the largest float, about 3.4e38, so it gets a message of its
    // own.
    const BrokenSpot cases[] = {
        {"spot.10=1,2,3", "spot.10: 3 numbers where 7 are needed"},
        {"spot.10=1,2,3,90,5,6,7,8", "spot.10: 8 numbers where 7 are needed"},
        {"spot.10=1,abc,3,90,5,6,7", "spot.10: standY is \"abc\", not a number"},
        {"spot.10=1,,3,90,5,6,7", "spot.10: standY is \"\", not a number"},
        {"spot.10=1,2,3,90,nan,6,7", "spot.10: bucketX is \"nan\", not a number"},
        {"spot.10=1,2,3,90,5,6,1e39", "spot.10: bucketZ is \"1e39\", not a finite number"},
        {"spot.10=1,2,3,0x5A,5,6,7", "spot.10: heading is \"0x5A\", not a number"},
        {"spot.10=1,2,3,360.5,5,6,7", "spot.10: the heading 360.5 is outside 0..360"},
        {"spot.10=1,2,3,-1,5,6,7", "spot.10: the heading -1 is outside 0..360"},
        {"spot.0=1,2,3,90,5,6,7", "\"spot.0\": a spot's number is a whole number from 1 up"},
        {"spot.010=1,2,3,90,5,6,7", "\"spot.010\": a spot's number is a whole number from 1 up"},
        {"spot.ten=none", "\"spot.ten\": a spot's number is a whole number from 1 up"},
    };
    for (const BrokenSpot& c : cases) {
        SCOPED_TRACE(c.line);
        rs::resetProcess();
        writeMinimalData();
        folder.write("GoldStandLocations.dat", std::string("; my spots\n") + c.line + "\n");
        game.reset();
        startGame();
        EXPECT_TRUE(game->scriptFinished());
        const std::string logged = folder.logMessages().back();
        EXPECT_EQ(logged.rfind(std::string("Rillstone/GoldStandLocations.dat:2: error: ") + c.message, 0), 0u)
            << logged;
        EXPECT_EQ(game->state<sim::Screen>().messages.back().text,
                  "Failed to load Rillstone, please check the logs for more info.");
        game.reset();

        const tool::CheckResult check = tool::checkFolder(folder.dataDir());
        const tool::Finding* error = nullptr;
        // Findings of lower severity are passed over; the first error is the one start-up must
        // have stopped at.
        for (const tool::Finding& f : check.findings.all())
            if (error == nullptr && f.severity == tool::Severity::Error) error = &f;
        ASSERT_NE(error, nullptr);
        const std::string printed = tool::formatFinding("Rillstone", *error);
        // Only the first line of the printed finding is compared. Without a line break, find
        // returns npos and substr keeps the whole text.
        EXPECT_EQ(printed.substr(0, printed.find('\n')), logged);
        EXPECT_EQ(check.findings.exitStatus(), 1);
    }
}

TEST_F(SpotLinesTest, AFolderWithoutSpotsStopsStartUp) {
    writeMinimalData();
    std::string text;
    // The loop has to name every built-in id, 1 to 14. One spot left over would let start-up go
    // on.
    for (int id = 1; id <= 14; ++id)
        text += "spot." + std::to_string(id) + "=none\n";
    folder.write("GoldStandLocations.dat", text);
    startGame();
    EXPECT_TRUE(game->scriptFinished());
    EXPECT_EQ(folder.logMessages().back(),
              "Rillstone/GoldStandLocations.dat: error: no spot is left: the file "
              "removes every built-in spot and adds none");
}

} // namespace
