// The shipped Rillstone folder: every file loads, and the texts and weights match the code.
#include "activity/rewards_generator.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/screen_state.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::GameTest;

namespace {

const char* const rewardItems[] = {"provision_gold_nugget", "provision_goldtooth", "provision_silvertooth",
                                   "provision_pebble"};

// Names as the code triggers them; the tests put "tutorial." in front to get the language key.
const char* const tutorialNames[] = {"how_to_1",    "how_to_2",        "how_to_3",       "bucket_is_full",
                                     "water_depth", "out_of_material", "activity_nearby"};

// Written out by hand, so these keys are checked even where the scan of the sources would not find
// them.
const char* const catalogueKeys[] = {
    "prompts.pick_up",
    "prompts.drop",
    "prompts.fill",
    "prompts.pour",
    "prompts.bucket",
    "prompts.sweep",
    "prompts.leave",
    "prompts.gold_pan",
    "prompts.create_station",
    "prompts.surrender",
    "prompts.reach_for_weapon",
    "blips.rillstone",
    "tutorial.inventory_item_could_not_be_added",
};

fs::path packageDir() {
    return fs::path(RILLSTONE_PACKAGE_DIR);
}

// Binary mode keeps carriage returns in the text, which the line ending check needs. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The newline at the end of the file does not add an empty last line, but a carriage return would
// stay at the end of its line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Empty lines count as comments. The check comes first, so front() is not called on an empty
// string, and callers that skip comments may use back().
bool isComment(const std::string& line) {
    return line.empty() || line.front() == '/' || line.front() == ';';
}

// The hash is unsigned while the table writes its keys as signed decimals: 0xFFFFFFFF would become
// "-1".
std::string signedKey(const char* name) {
    return std::to_string(static_cast<std::int32_t>(sim::joaat(name)));
}

// Every Lang.dat key the plug-in's sources name: prompt, blip and tutorial keys written out,
// direct Lang.dat reads, and the tutorials triggered by name.
std::set<std::string> langKeysInSources() {
    // The closing quote must follow the key, so a prefix such as "tutorial." that is joined with a
    // name at run time is not taken for a key.
    const std::regex literalKey(R"re("((?:prompts|blips|tutorial)\.[A-Za-z0-9_]+)")re");
    // The pattern allows white space, line breaks included, and each file is searched as one text,
    // so a call split over two lines is still found.
    const std::regex directRead(R"re(langFile\(\)\s*\.\s*getString\(\s*"([^"]+)")re");
    const std::regex tutorial(R"re(triggerTutorial\(\s*"([^"]+)")re");
    std::set<std::string> keys;
    // The sources are reached from the package folder, two levels up. If the folder does not
    // exist, the iterator throws and the test fails.
    for (const auto& entry : fs::recursive_directory_iterator(packageDir() / ".." / ".." / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = readFile(entry.path());
        // In both patterns the first group is the complete key. The set merges keys that are used
        // more than once.
        for (const std::regex* re : {&literalKey, &directRead})
            for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
                keys.insert((*it)[1].str());
        // Here the group holds the bare name: triggerTutorial("how_to_1") gives
        // "tutorial.how_to_1".
        for (std::sregex_iterator it(text.begin(), text.end(), tutorial), end; it != end; ++it)
            keys.insert("tutorial." + (*it)[1].str());
    }
    return keys;
}

class PackageTest : public GameTest {
  protected:
    // Loads the copy in the test's own folder, so the shipped files are not touched. A failed load
    // is reported but the object is still returned.
    std::unique_ptr<rs::DictDataFile> loadShipped(const std::string& name) {
        folder.copyPackage();
        auto file = std::make_unique<rs::DictDataFile>(rs::dataFilePath(name));
        EXPECT_TRUE(file->load()) << name;
        return file;
    }
};

TEST_F(PackageTest, ShippedFolderStartsWithoutErrors) {
    folder.copyPackage();
    startGame();
    ASSERT_FALSE(game->scriptFinished());
    EXPECT_TRUE(game->state<sim::Screen>().messages.empty());
    const auto messages = folder.logMessages();
    ASSERT_FALSE(messages.empty());
    // This has to be the last message, which shows that the start ran through to its end.
    EXPECT_EQ(messages.back().rfind("initialization completed, took: ", 0), 0u) << messages.back();
    // Parts of messages, compared with regard to case, which is why one word is listed in two
    // spellings.
    const char* const failures[] = {
        "unable", "Unable", "cannot",    "corruped",     "didn't load",       "failed",
        "Fatal",  "wrong",  "not found", "counted as 0", "gets the weight 1", "empty slots"};
    for (const std::string& m : messages)
        for (const char* f : failures)
            EXPECT_EQ(m.find(f), std::string::npos) << m;

    // The shipped weights add up to 100, so each is the item's share of the table exactly.
    ASSERT_TRUE(rs::processObjects().rewards);
    std::map<std::string, std::size_t> slots;
    for (const rs::LootItem* item : rs::processObjects().rewards->slots()) {
        ASSERT_NE(item, nullptr);
        for (const char* name : rewardItems)
            if (item->itemHash == sim::joaat(name)) ++slots[name];
    }
    // 8 + 12 + 58 + 22 = 100, so a weight of 8 fills 8 slots. An item without a slot would be
    // absent from the map and fail the comparison.
    EXPECT_EQ(slots, (std::map<std::string, std::size_t>{{"provision_gold_nugget", 8},
                                                         {"provision_goldtooth", 12},
                                                         {"provision_pebble", 58},
                                                         {"provision_silvertooth", 22}}));
}

TEST_F(PackageTest, RewardsTableHasOneWeightPerItemUnderItsHash) {
    auto table = loadShipped("RewardsTable.dat");
    std::set<std::string> expected;
    for (const char* name : rewardItems)
        expected.insert(signedKey(name));
    std::set<std::string> keys;
    for (const auto& [key, value] : table->entries()) {
        keys.insert(key);
        // The default of 0 makes a weight that cannot be read fail the same check as a weight of
        // zero.
        EXPECT_GT(table->getInt(key, 0), 0) << key;
    }
    EXPECT_EQ(keys, expected);

    // Each weight line follows a comment naming its item.
    const auto lines = linesOf(readFile(packageDir() / "RewardsTable.dat"));
    for (const char* name : rewardItems) {
        SCOPED_TRACE(name);
        // The equals sign belongs to the search, so a key does not match a longer number that
        // starts with the same digits.
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(signedKey(name) + "=", 0) == 0;
        });
        ASSERT_NE(it, lines.end());
        // The line before the match is read next, so the match must not be the first line.
        ASSERT_NE(it, lines.begin());
        EXPECT_TRUE(isComment(*(it - 1)));
        EXPECT_NE((it - 1)->find(name), std::string::npos) << *(it - 1);
    }
}

TEST_F(PackageTest, LangHasEveryKeyTheSourcesRead) {
    auto lang = loadShipped("Lang.dat");
    const std::set<std::string> used = langKeysInSources();
    // The scan reaches the sources: the manager triggers the first tutorial by name.
    ASSERT_TRUE(used.count("tutorial.how_to_1")) << "source scan found nothing";
    // An absent key and an empty text both give an empty string, so this one check covers both.
    for (const std::string& key : used)
        EXPECT_FALSE(lang->getString(key).empty()) << "Lang.dat lacks " << key;
}

TEST_F(PackageTest, LangHasEveryCatalogueKey) {
    auto lang = loadShipped("Lang.dat");
    for (const char* key : catalogueKeys)
        EXPECT_FALSE(lang->getString(key).empty()) << key;
    for (const char* name : tutorialNames)
        EXPECT_FALSE(lang->getString(std::string("tutorial.") + name).empty()) << name;
}

TEST_F(PackageTest, LangTextsAreSafeToFormatAndParse) {
    // Reads the raw file, so a percent sign inside a comment is counted too.
    const std::string text = readFile(packageDir() / "Lang.dat");
    // The notice is a format text: one placeholder and no other percent sign anywhere.
    EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 1);
    auto lang = loadShipped("Lang.dat");
    const std::string& notice = lang->getString("tutorial.inventory_item_could_not_be_added");
    // Together with the count above, this shows that the only percent sign is the one in the
    // placeholder.
    EXPECT_NE(notice.find("%s"), std::string::npos) << notice;
    for (const std::string& line : linesOf(text)) {
        if (isComment(line)) continue;
        // A second equals sign would leave it unclear where the key ends and the text begins.
        EXPECT_EQ(std::count(line.begin(), line.end(), '='), 1) << line;
        EXPECT_NE(line.back(), '=') << line;
    }
    // Help messages hold 499 bytes; the inventory notice is cut to 199 after the item name.
    for (const auto& [key, value] : lang->entries()) {
        EXPECT_LT(value.size(), 200u) << key;
        EXPECT_EQ(value.find('"'), std::string::npos) << key;
    }
}

TEST_F(PackageTest, EveryFileLoadsWithItsDefaults) {
    for (const auto& entry : fs::directory_iterator(packageDir())) {
        const std::string text = readFile(entry.path());
        // An empty file may pass, but any other must end with a newline and hold no carriage
        // return.
        EXPECT_EQ(text.find('\r'), std::string::npos) << entry.path();
        EXPECT_TRUE(text.empty() || text.back() == '\n') << entry.path();
    }
    for (const char* name :
         {"Lang.dat", "GeneralMeta.dat", "GoldStandLocations.dat", "RewardsTable.dat", "TutorialFlags.dat"})
        loadShipped(name);

    auto meta = loadShipped("GeneralMeta.dat");
    // The exact count makes a key added to the file fail here until its default is checked below.
    EXPECT_EQ(meta->entries().size(), 5u);
    // The fallbacks of -1 differ from the expected values, so an absent key cannot pass for a
    // correct one.
    EXPECT_EQ(meta->getFloat("batch_material_decreament", -1.0f), 0.2f);
    EXPECT_EQ(meta->getInt("robbery.min_cash_cents", -1), 1500);
    EXPECT_EQ(meta->getInt("robbery.max_cash_cents", -1), 2000);
    EXPECT_EQ(meta->getInt("robbery.robber_wait_time_before_attack", -1), 6);
    EXPECT_EQ(meta->getInt("robbery.leader_despawn_distance", -1), 200);

    // These two files ship without entries, but they must exist, because loading them is checked
    // as well.
    EXPECT_TRUE(loadShipped("GoldStandLocations.dat")->entries().empty());
    EXPECT_TRUE(loadShipped("TutorialFlags.dat")->entries().empty());

    rs::Settings settings;
    settings.load(rs::dataFilePath("Settings.ini"), {});
    EXPECT_EQ(settings.getString("DevTools"), "0");
    EXPECT_EQ(settings.getString("BlipsMode"), "1");
    // Looks through the messages of all the loads above, so a bad line in one of the earlier files
    // is noticed too.
    for (const std::string& m : folder.logMessages())
        EXPECT_EQ(m.find("cannot parse line"), std::string::npos) << m;
}

} // namespace
