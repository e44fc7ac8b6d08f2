// F5 in the developer mode: the data files edited in the running game take effect at once, all
// or nothing, never during a robbery, and a thousand reloads leave the world as one does.
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/map_state.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"
#include "support/activity_fixture.h"
#include "support/robbery_fixture.h"
#include "tools/check_folder.h"

#include <regex>
#include <string>

namespace {

using testing_support::ActivityTest;
using testing_support::createStationLabel;

// Windows virtual-key codes, 0x71 and 0x74.
constexpr std::uint32_t keyF2 = 113, keyF5 = 116;
// Has the seven numbers a spot needs and ends in a newline, so it can be appended to the shipped
// file, raising its 14 spots to 15.
constexpr const char* spot15 = "spot.15=300,300,100,90,302.86,298.343,98.983\n";

// Replaces the line of one key. The dots of the key are escaped to match literally, and the "="
// right after it keeps prompts.fill from matching a longer key. A key that is not there leaves the
// text unchanged, and a "$" in the new line would be taken as a replacement pattern.
std::string replaceLine(const std::string& text, const std::string& key, const std::string& line) {
    const std::regex old("^" + std::regex_replace(key, std::regex("\\."), "\\.") + "=.*$",
                         std::regex::multiline);
    return std::regex_replace(text, old, line);
}

// Starts the game in developer mode, which the F5 of these tests depends on; SetUp() stops the
// test if it is not on. Tests change files with edit() or folder.write(), which touch only the
// disk, and then call pressF5(), so the running game keeps its old data in between.
class ReloadTest : public ActivityTest {
  protected:
    void SetUp() override {
        start("DevTools=1\nBlipsMode=1\n");
        game->tapKey(keyF2);
        game->runFrames(2);
        ASSERT_TRUE(rs::process().devToolsEnabled);
    }
    void pressF5() {
        game->tapKey(keyF5);
        game->runFrames(3);
    }
    void edit(const std::string& file, const std::string& key, const std::string& line) {
        folder.write(file, replaceLine(folder.read(file), key, line));
    }
    std::string lastMessage() {
        const auto& messages = game->state<sim::Screen>().messages;
        return messages.empty() ? std::string() : messages.back().text;
    }
    // The first error `rillstone check` prints for the folder as it is now.
    std::string checkerSays() {
        // Reads the folder from disk again, independently of the running plug-in. Just the first
        // error counts, cut to its first line, because that is the text the reload is expected to
        // show; a folder without errors gives an empty string.
        const tool::CheckResult check = tool::checkFolder(folder.dataDir());
        for (const tool::Finding& f : check.findings.all())
            if (f.severity == tool::Severity::Error) {
                const std::string printed = tool::formatFinding("Rillstone", f);
                return printed.substr(0, printed.find('\n'));
            }
        return {};
    }
    std::size_t spotBlips() {
        std::size_t n = 0;
        // Counted by style, so that other blips on the map do not enter the number.
        for (const auto& [handle, blip] : map().blips)
            n += blip.style == 0xB04092F8 ? 1 : 0;
        return n;
    }
};

TEST_F(ReloadTest, NewLabelTuningRewardsAndSpotTakeEffectWithoutARestart) {
    buildStation(10);
    ASSERT_TRUE(stationStands());
    edit("Lang.dat", "prompts.create_station", "prompts.create_station=Pitch Camp");
    edit("GeneralMeta.dat", "batch_material_decreament", "batch_material_decreament=0.5");
    // Only the silver tooth can be found.
    const auto weight = [](const char* item, int w) {
        return std::to_string(static_cast<std::int32_t>(sim::joaat(item))) + "=" + std::to_string(w) + "\n";
    };
    // Replaces the whole table. With weights 0, 0, 5 and 0 the silver tooth has the entire total
    // of 5, which makes a random draw certain.
    folder.write("RewardsTable.dat", weight("provision_gold_nugget", 0) + weight("provision_goldtooth", 0) +
                                         weight("provision_silvertooth", 5) + weight("provision_pebble", 0));
    folder.write("GoldStandLocations.dat", folder.read("GoldStandLocations.dat") + spot15);

    pressF5();
    EXPECT_EQ(lastMessage(), "Rillstone data files reloaded");
    EXPECT_TRUE(logHas("reloaded Settings.ini, Lang.dat, GeneralMeta.dat, GoldStandLocations.dat and "
                       "RewardsTable.dat from Rillstone/: 15 spots"));
    EXPECT_FALSE(stationStands()) << "the standing station is cleaned up first";
    game->runFrames(2);
    EXPECT_EQ(spotBlips(), 15u);
    EXPECT_EQ(rs::processObjects().rewards->nextReward(), sim::joaat("provision_silvertooth"));

    // The new spot offers the relabelled prompt.
    world().terrain.setFlat(100.0f);
    placePlayer(Position{301.0f, 300.0f, 100.0f});
    ASSERT_TRUE(runUntil([&] { return onScreen("Pitch Camp") == 2; }, 3000));

    // A batch at spot 10 spends the new share and finds what the new table gives.
    world().terrain.setFlat(standOf(10).z);
    placePlayer(standOf(10));
    ASSERT_TRUE(complete("Pitch Camp", "INPUT_CONTEXT_X", 700));
    ASSERT_TRUE(runUntil([&] { return stationStands(); }, 15000));
    game->runFrames(2);
    fetchAndPourWater();
    setBucketDown();
    standByPan();
    ASSERT_TRUE(panUntilFind(true));
    // The new share is visible in the numbers: 1.0 - 0.5 = 0.5. The shipped value of 0.2 would
    // have left 0.8.
    EXPECT_TRUE(logHas("GoldStandInterface: material level updated: 1.000000 --> 0.500000"));
    EXPECT_TRUE(recordHas("holds up Silver Tooth (s_inv_silvertooth01x)"));
    EXPECT_FALSE(logHas("Something wrong happened"));
}

struct BrokenFile {
    const char* file;
    const char* appended;
    const char* shown; // a part of the text shown and logged
};

// One defect for each file: no separator, too few numbers, and a weight that is not a number. Each
// line is added at the end of a valid file, so nothing else in it can cause the error. The number
// 495338160 is the key of provision_goldtooth, as the expected message shows.
const BrokenFile brokenFiles[] = {
    {"Lang.dat", "prompts.sweep Brush\n",
     "the plug-in cannot read this line: no \"=\" between key and value"},
    {"GoldStandLocations.dat", "spot.10=1,2,3\n", "spot.10: 3 numbers where 7 are needed"},
    {"RewardsTable.dat", "495338160=lots\n", "the weight of provision_goldtooth, \"lots\", is not a number"},
};

class ReloadBrokenFileTest : public ReloadTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(ReloadBrokenFileTest, ChangesNothingAndShowsWhatTheCheckerPrints) {
    const BrokenFile& c = GetParam();
    buildStation(10);
    // A valid edit in another file, made beside the broken one. It must not take effect either,
    // which the 0.2 read at the end confirms.
    edit("GeneralMeta.dat", "batch_material_decreament", "batch_material_decreament=0.5");
    folder.write(c.file, folder.read(c.file) + c.appended);
    // Counts the blips ever made and not those on the map, so removing them and making the same
    // number again would still be noticed.
    const std::size_t blipsMade = map().blipsCreated;
    pressF5();
    const std::string shown = lastMessage();
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    // rfind() with position 0 looks only at the start of the text: the message has to begin with
    // the file it is about.
    EXPECT_EQ(shown.rfind(std::string("Rillstone/") + c.file + ":", 0), 0u) << shown;
    EXPECT_TRUE(logHas("reload failed, nothing changed: " + shown));
    EXPECT_TRUE(stationStands());
    EXPECT_EQ(map().blipsCreated, blipsMade);
    EXPECT_EQ(rs::processObjects().generalMetaFile->getFloat("batch_material_decreament", 0.0f), 0.2f);
    // The checker runs a game of its own.
    game.reset();
    EXPECT_EQ(checkerSays(), shown);
}

// The extension is cut off because a GoogleTest name cannot contain a dot. Two entries for the
// same file would get the same name, so the list needs distinct files.
INSTANTIATE_TEST_SUITE_P(Files, ReloadBrokenFileTest, ::testing::ValuesIn(brokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& param) {
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

class ReloadDuringRobberyTest : public testing_support::RobberyTest {};

TEST_F(ReloadDuringRobberyTest, IsRefused) {
    start(true);
    buildStation(10);
    holdPan();
    startRobberyNow();
    // A valid change, so that the refusal can come only from the robbery; the 14 spots at the end
    // show that it was not read.
    folder.write("GoldStandLocations.dat", folder.read("GoldStandLocations.dat") + spot15);
    game->tapKey(keyF5);
    game->runFrames(3);
    const std::string shown = game->state<sim::Screen>().messages.back().text;
    EXPECT_EQ(shown.rfind("Reload refused: a robbery is under way", 0), 0u) << shown;
    EXPECT_TRUE(logHas(shown));
    EXPECT_NE(rs::processObjects().station->propset(), 0);
    EXPECT_EQ(rs::goldStandLocationIds().size(), 14u);
}

// The station goes as when the player walks away from it, whatever the player holds.
TEST_F(ReloadTest, WithThePanOrTheBucketInHandTheStationIsCleanedUp) {
    readyToPan(10);
    ASSERT_TRUE(panUntilFind(true));
    edit("Lang.dat", "prompts.fill", "prompts.fill=Scoop");
    pressF5();
    EXPECT_FALSE(stationStands());
    game->runFor(3000);

    // Setting up again at the same spot also proves that the first cleanup left the place usable.
    buildStation(10);
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(testing_support::pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_TRUE(runUntil([&] { return recordHas("the bucket is in hand"); }, 5000));
    // Puts back the first text. The file has to differ from what was last loaded, or the reload
    // would find nothing to do and leave the station standing.
    edit("Lang.dat", "prompts.fill", "prompts.fill=Fill");
    pressF5();
    EXPECT_FALSE(stationStands());
    game->runFor(3000);
    EXPECT_FALSE(logHas("Something wrong happened"));
    // Two reloads and a second station have passed by now; a prompt forgotten by a cleanup would
    // raise this count.
    EXPECT_EQ(game->state<sim::Prompts>().liveCount(), 10u);
}

TEST_F(ReloadTest, NothingChangedChangesNothing) {
    buildStation(10);
    // Both counters are compared after two presses: an unchanged folder gives one log line a
    // press, but no message on screen and no new blips.
    const std::size_t messages = game->state<sim::Screen>().messages.size();
    const std::size_t blipsMade = map().blipsCreated;
    pressF5();
    pressF5();
    EXPECT_TRUE(stationStands());
    EXPECT_EQ(game->state<sim::Screen>().messages.size(), messages);
    EXPECT_EQ(map().blipsCreated, blipsMade);
    EXPECT_EQ(logCount("reload: no file of Rillstone/ changed, nothing to do"), 2);
}

TEST_F(ReloadTest, AThousandReloadsGrowNothing) {
    const std::string lang = folder.read("Lang.dat");
    const std::string locations = folder.read("GoldStandLocations.dat");
    // Sizes only, so two moments can be compared although handles and objects have been replaced
    // in between.
    const auto census = [&] {
        return std::vector<std::size_t>{map().blips.size(), game->state<sim::Prompts>().liveCount(),
                                        world().entities.size(), world().propsets.size(),
                                        rs::goldStandLocationIds().size()};
    };
    pressF5();
    game->runFrames(2);
    const std::vector<std::size_t> first = census();
    // Runs k from 0 to 998, and 998 % 3 is 2, so the last round restores the shipped files. Any
    // other ending would leave a spot too many or a broken file and make the final comparison
    // meaningless.
    for (int k = 0; k < 999; ++k) { // ending on the shipped files
        switch (k % 3) {
        case 0: // valid, with a new label and a spot more
            folder.write("Lang.dat", replaceLine(lang, "prompts.create_station",
                                                 "prompts.create_station=Camp " + std::to_string(k)));
            folder.write("GoldStandLocations.dat", locations + spot15);
            break;
        case 1: // broken
            // Refused as a whole, so the world keeps the label and the extra spot from the round
            // before until the next round restores both.
            folder.write("GoldStandLocations.dat", locations + "spot.15=1,2\n");
            break;
        case 2: // valid, back as shipped
            folder.write("Lang.dat", lang);
            folder.write("GoldStandLocations.dat", locations);
            break;
        }
        game->tapKey(keyF5);
        game->runFrames(2);
    }
    game->runFrames(2);
    EXPECT_EQ(census(), first);
    EXPECT_FALSE(logHas("Something wrong happened"));
}

} // namespace
