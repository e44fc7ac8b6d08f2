/*
 * Checks when a tutorial's text is shown and what is then recorded. loadFiles puts the language
 * and flags files in place, trigger runs one tutorial with the given random draws queued and
 * returns the texts shown, and the tests compare these with the log, the flags in memory and the
 * flags file on disk. An unseen or forced tutorial takes no draw; a seen one takes a single draw
 * from 0 to 5 and comes back on 4 or 5. The file is written after a tutorial is shown, except in
 * developer mode.
 */
#include "activity/tutorials.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/screen_state.h"
#include "support/script_fixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing_support::ScriptTest;

namespace {

// The host call that draws() counts, to tell whether chance was asked at all.
constexpr std::uint64_t randomIntHash = 0xD53343AA4FB7DD28;

// A tutorial's text is found under "tutorial." and its name. There is no entry for bucket_is_full,
// which the test of a missing text relies on.
const char* const lang = "tutorial.how_to_1=Pick up the bucket.\n"
                         "tutorial.how_to_2=Fill the bucket.\n"
                         "tutorial.water_depth=Wrong depth.\n"
                         "tutorial.out_of_material=Out of material.\n";

class TutorialsTest : public ScriptTest {
  protected:
    // Loads Lang.dat and TutorialFlags.dat as start-up does; no flags text: the file is missing.
    void loadFiles(std::optional<std::string> flags, const std::string& langText = lang) {
        // Does nothing when a game is already running, so a test may load files repeatedly: files
        // and process objects are replaced, while the trace of host calls goes on growing.
        startScriptGame();
        folder.write("Lang.dat", langText);
        if (flags)
            folder.write("TutorialFlags.dat", *flags);
        else
            folder.remove("TutorialFlags.dat");
        auto& p = rs::processObjects();
        p.langFile = std::make_unique<rs::DictDataFile>(rs::dataFilePath("Lang.dat"));
        ASSERT_TRUE(p.langFile->load());
        p.tutorialFlagsFile = std::make_unique<rs::DictDataFile>(rs::dataFilePath("TutorialFlags.dat"));
        // The result is not checked, because a missing or corrupt flags file is a case under test.
        p.tutorialFlagsFile->load();
        // Emptied last, so that the log checks see only what the triggers write and nothing from
        // loading or an earlier pass.
        folder.write("Log.log", "");
    }

    // Triggers on the script fibre with the given host draws queued, then shows the help message
    // as the next frame does. Returns the help texts shown.
    std::vector<std::string> trigger(const std::string& name, bool force,
                                     std::vector<std::int32_t> draws = {}) {
        auto& random = game->state<sim::CoreState>().scriptedRandom;
        // Replaces whatever was queued. With no draws given the queue is empty, and the tests use
        // draws() to show that none was asked for.
        random.assign(draws.begin(), draws.end());
        auto& helps = game->state<sim::Screen>().helps;
        // Cleared so that the result holds this trigger's texts alone.
        helps.clear();
        EXPECT_TRUE(runScript([&] {
            rs::triggerTutorial(name, force);
            rs::flushHelpText();
        }));
        // A number still queued means that the tutorial was decided without the draw the test
        // expected.
        EXPECT_TRUE(random.empty()) << "draws left over";
        std::vector<std::string> shown;
        for (const auto& h : helps) {
            EXPECT_EQ(h.durationMs, 10000);
            shown.push_back(h.text);
        }
        return shown;
    }

    std::size_t draws() const { return game->callsTo(randomIntHash).size(); }
    bool flagsExist() const { return std::filesystem::exists(folder.dataDir() / "TutorialFlags.dat"); }
};

using Shown = std::vector<std::string>;

TEST_F(TutorialsTest, UnseenIsShownWithoutADrawAndRecorded) {
    loadFiles("");
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    EXPECT_EQ(draws(), 0u);
    EXPECT_TRUE(logHas("Tutorials: triggered: how_to_1"));
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\n");
    EXPECT_TRUE(rs::tutorialFlagsFile().getBool("how_to_1"));
}

TEST_F(TutorialsTest, SeenComesBackOnlyOnADrawOfFourOrMore) {
    const std::string flags = "how_to_1=1\nhow_to_2=1\n";
    // Covers the whole range: 0 to 3 stay silent, 4 and 5 show the text, which is two chances in
    // six.
    for (std::int32_t draw = 0; draw <= 5; ++draw) {
        SCOPED_TRACE(draw);
        loadFiles(flags);
        const bool shown = draw >= 4;
        EXPECT_EQ(trigger("how_to_2", false, {draw}), shown ? Shown{"Fill the bucket."} : Shown{});
        EXPECT_EQ(logHas("Tutorials: triggered: how_to_2"), shown);
        // Shown again: the unchanged flags are written all the same.
        EXPECT_EQ(logHas("saving Rillstone/TutorialFlags.dat"), shown);
        EXPECT_EQ(folder.read("TutorialFlags.dat"), flags);
    }
    // All six passes share one game, so this goes through the draws of each of them.
    for (const sim::TraceEntry* call : game->callsTo(randomIntHash))
        EXPECT_EQ(call->args, (std::vector<std::uint64_t>{0, 5}));
}

TEST_F(TutorialsTest, ForcedIsAlwaysShownWithoutADraw) {
    for (const char* flags : {"", "water_depth=1\nout_of_material=1\n"}) {
        SCOPED_TRACE(flags);
        loadFiles(flags);
        // The second round finds both flags already set, and the tutorials are still shown without
        // a draw.
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(trigger("water_depth", true), Shown{"Wrong depth."});
            EXPECT_EQ(trigger("out_of_material", true), Shown{"Out of material."});
        }
        // Two for each flags text and not four, as loadFiles empties the log in between.
        EXPECT_EQ(logCount("Tutorials: triggered: water_depth"), 2);
        // The keys are written in sorted order, not in the order they were triggered.
        EXPECT_EQ(folder.read("TutorialFlags.dat"), "out_of_material=1\nwater_depth=1\n");
    }
    EXPECT_EQ(draws(), 0u);
}

TEST_F(TutorialsTest, DeveloperModeShowsButRecordsNothing) {
    const std::string flags = "how_to_2=1\n";
    loadFiles(flags);
    rs::process().devToolsEnabled = true;
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    // how_to_2 is already seen, so even in developer mode it needs a draw of 4 or more.
    EXPECT_EQ(trigger("how_to_2", false, {4}), Shown{"Fill the bucket."});
    EXPECT_EQ(logCount("Tutorials: triggered: how_to_1"), 1);
    EXPECT_EQ(logCount("Tutorials: triggered: how_to_2"), 1);
    EXPECT_FALSE(logHas("saving Rillstone/TutorialFlags.dat"));
    EXPECT_EQ(folder.read("TutorialFlags.dat"), flags);
    EXPECT_FALSE(rs::tutorialFlagsFile().getBool("how_to_1"));
    // Still unseen: the next trigger shows it without a draw.
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    // The one draw is how_to_2's; neither showing of how_to_1 asked for any.
    EXPECT_EQ(draws(), 1u);
}

// Written by hand, "yes" or a number beyond 32 bits: not seen, shown, and written back as 1.
TEST_F(TutorialsTest, AFlagThatIsNotANumberCountsAsUnseenAndIsWrittenBack) {
    for (const char* value : {"yes", "99999999999"}) {
        SCOPED_TRACE(value);
        loadFiles(std::string("how_to_1=1\nhow_to_2=") + value + "\n");
        EXPECT_EQ(trigger("how_to_2", false), Shown{"Fill the bucket."});
        EXPECT_EQ(draws(), 0u) << "no draw for a tutorial not seen";
        // The unreadable value is replaced by 1, and the valid flag beside it survives the save.
        EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\nhow_to_2=1\n");
        EXPECT_TRUE(rs::tutorialFlagsFile().getBool("how_to_2"));
        game.reset();
    }
}

TEST_F(TutorialsTest, MissingFlagsFileIsCreatedAtTheFirstTutorial) {
    loadFiles(std::nullopt);
    // Makes sure that loading alone has not created the file, so the save below is what does.
    ASSERT_FALSE(flagsExist());
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\n");
    // Now seen: a low draw skips it.
    EXPECT_EQ(trigger("how_to_1", false, {0}), Shown{});
}

// Reading stops at the bad line. how_to_2 stands before it and counts as seen, so a draw of 3
// keeps it silent; how_to_1 stands after it, was never read and is shown as unseen.
TEST_F(TutorialsTest, CorruptFlagsFileKeepsWhatWasReadBeforeTheBadLine) {
    loadFiles("how_to_2=1\nnot a flag line\nhow_to_1=1\n");
    EXPECT_EQ(trigger("how_to_2", false, {3}), Shown{});
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    // The save writes the flags held in memory, so the bad line is gone from the file.
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\nhow_to_2=1\n");
}

TEST_F(TutorialsTest, AFailedSaveIsMadeAgainAtTheNextTutorial) {
    const std::string flags = "how_to_2=1\n";
    loadFiles(flags);
    // A folder where the new flags file would be made: the save fails.
    const auto newFile = folder.dataDir() / "TutorialFlags.dat.tmp";
    // A directory with this name cannot be opened as a file for writing.
    std::filesystem::create_directory(newFile);
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Pick up the bucket."});
    EXPECT_TRUE(logHas("save failed in file: Rillstone/TutorialFlags.dat"));
    // The old file is untouched by the failed save, while the new flag stays in memory, marked as
    // not yet saved.
    EXPECT_EQ(folder.read("TutorialFlags.dat"), flags);
    EXPECT_TRUE(rs::tutorialFlagsFile().isDirty());
    std::filesystem::remove(newFile);

    EXPECT_EQ(trigger("water_depth", true), Shown{"Wrong depth."});
    // One save catches up on both: how_to_1 from the failed attempt and water_depth from this
    // trigger.
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\nhow_to_2=1\nwater_depth=1\n");
    EXPECT_FALSE(rs::tutorialFlagsFile().isDirty());
}

// The name has no text, so no help message appears, yet the tutorial is logged and flagged like
// one that was shown.
TEST_F(TutorialsTest, MissingTextStillCountsAsShown) {
    loadFiles("");
    EXPECT_EQ(trigger("bucket_is_full", false), Shown{});
    EXPECT_TRUE(logHas("Tutorials: triggered: bucket_is_full"));
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "bucket_is_full=1\n");
}

TEST_F(TutorialsTest, LongNamesFindTheirText) {
    // With its "tutorial." prefix the key is 209 characters long. The short name that follows must
    // still find its own text, with nothing of the long key left over.
    const std::string name(200, 'x');
    loadFiles("", "tutorial." + name + "=Long one.\ntutorial.how_to_1=Short one.\n");
    EXPECT_EQ(trigger(name, false), Shown{"Long one."});
    EXPECT_EQ(trigger("how_to_1", false), Shown{"Short one."});
}

} // namespace
