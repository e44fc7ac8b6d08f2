/*
 * Checks how settings are read from a text file of name=value lines, laid over a map of default
 * strings. Each test writes a file into a temporary game folder, loads it and then reads values by
 * name as bool, int or string. Conversion happens at the read, so a malformed number passes load()
 * and raises only when it is asked for. Problems met while loading go to the log, which the tests
 * read back through the folder.
 */
#include "core/log_file.h"
#include "data/settings.h"
#include "plugin/process_objects.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameFolder;

// Every load here starts from these, so a name the file doesn't set validly keeps its value: "0"
// reads as false and "1" as 1.
const rs::Settings::Values defaults = {{"DevTools", "0"}, {"BlipsMode", "1"}};

struct SettingsCase {
    const char* file;
    bool devTools;
    int blipsMode;
};

class SettingsTest : public ::testing::Test {
  protected:
    // Process state is reset on both sides of a test, so nothing carries over. The folder member
    // is built before this body runs and still exists during the reset in the destructor.
    SettingsTest() { rs::resetProcess(); }
    ~SettingsTest() override { rs::resetProcess(); }
    GameFolder folder;
};

TEST_F(SettingsTest, Rules) {
    // getBool() is true for positive numbers only: 7 gives true, -1 gives false. Names are
    // case-sensitive, and an empty value reads as -1 through getInt(), just like an unknown name.
    const SettingsCase cases[] = {
        {"[General]\n; comment\n/ comment\n", false, 1},
        {"DevTools=1\n", true, 1},
        {"DevTools=-1\n", false, 1},
        {"DevTools=0\n", false, 1},
        {"DevTools=\n", false, 1},  // invalid, keeps "0"
        {"DevTools==\n", false, 1}, // an empty value reads as false
        {"devtools=1\n", false, 1},
        {"\\DevTools=1\n[DevTools=1]\n", false, 1},
        {"BlipsMode=2\nDevTools=7\n", true, 2},
        {"BlipsMode=0\n", false, 0},
        {"BlipsMode==\n", false, -1},
        {"garbage\nDevTools=1\n", true, 1},         // a bad line is skipped, reading goes on
        {"DevTools=1\r\nBlipsMode=2\r\n", true, 2}, // CR LF line ends
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write("Settings.ini", c.file);
        rs::Settings settings;
        settings.load("Rillstone/Settings.ini", defaults);
        EXPECT_EQ(settings.getBool("DevTools"), c.devTools);
        EXPECT_EQ(settings.getInt("BlipsMode"), c.blipsMode);
    }
}

TEST_F(SettingsTest, MessagesAndMissingFile) {
    folder.write("Settings.ini", "bad line\n");
    rs::Settings settings;
    settings.load("Rillstone/Settings.ini", defaults);
    auto messages = folder.logMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "loading settings file: Rillstone/Settings.ini");
    EXPECT_EQ(messages[1],
              "cannot parse line: bad line, please make sure it is assembled of the correct format "
              "(<setting_name>=<settings_value>).");
    EXPECT_EQ(messages[2], "settings file loaded");

    // Empties the log so that the count below covers the second load alone.
    rs::LogFile::clear();
    rs::Settings missing;
    missing.load("Rillstone/None.ini", defaults);
    messages = folder.logMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to load from data file, please make sure it exists.");
    EXPECT_EQ(missing.getString("DevTools"), "0");
    EXPECT_EQ(missing.getString("BlipsMode"), "1");
    EXPECT_EQ(missing.getInt("Other"), -1);
}

// "yes" is no number, and 99999999999 exceeds the int maximum of 2147483647, so the two reads
// raise different exceptions. Reading twice shows that a failed read leaves no usable value
// behind.
TEST_F(SettingsTest, NonNumericValueRaisesOnEveryRead) {
    folder.write("Settings.ini", "DevTools=yes\nBlipsMode=99999999999\n");
    rs::Settings settings;
    settings.load("Rillstone/Settings.ini", defaults);
    for (int n = 0; n < 2; ++n) {
        try {
            settings.getBool("DevTools");
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid stoi argument");
        }
        try {
            settings.getInt("BlipsMode");
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "stoi argument out of range");
        }
    }
}

TEST_F(SettingsTest, LoadingAgainReadsTheNewValues) {
    rs::Settings settings;
    folder.write("Settings.ini", "BlipsMode=yes\n");
    settings.load("Rillstone/Settings.ini", defaults);
    folder.write("Settings.ini", "BlipsMode=2\n");
    // Loads into the same object, where a "yes" left over from the first load would make getInt()
    // throw.
    settings.load("Rillstone/Settings.ini", defaults);
    EXPECT_EQ(settings.getInt("BlipsMode"), 2);
    EXPECT_EQ(settings.getString("BlipsMode"), "2");
}

} // namespace
