/*
 * Checks how a dictionary data file is read, queried, changed and written back. The tests put text
 * into a temporary game folder, load it through DictDataFile, and then look at the parsed entries,
 * at the log and at the file on disk. The log is shared process state, so the fixture resets it
 * around each test, and a test that counts messages after an earlier load clears it first. Several
 * tests build on one rule: an empty string given to setString removes the key, while an empty
 * value read from a file is a real entry.
 */
#include "core/log_file.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using testing_support::GameFolder;

// key and value are null in the rows that must fail, so they may be read only when valid is true.
struct LineCase {
    const char* line;
    bool valid;
    const char* key;
    const char* value;
};

// The dictionary line rule, one row per example.
const LineCase lineCases[] = {
    {"robbery.min_cash_cents=1500", true, "robbery.min_cash_cents", "1500"},
    {"a=b=", true, "a", "b"},
    {"a==", true, "a", ""},
    {"=b", true, "", "b"},
    {"==", true, "", ""},
    {"a=", false, nullptr, nullptr},
    {"a", false, nullptr, nullptr},
    {"=", false, nullptr, nullptr},
    {"a=b=c", false, nullptr, nullptr},
    {"   ", false, nullptr, nullptr},
    {" key = value ", true, " key ", " value "},
};

// The folder is a member, so it exists before the constructor's body runs and is destroyed after
// the destructor's body. Both resets therefore happen while the folder is still there.
class DataFileTest : public ::testing::Test {
  protected:
    DataFileTest() { rs::resetProcess(); }
    ~DataFileTest() override { rs::resetProcess(); }

    // The file object is returned even when the load fails, so that a test can look at what was
    // kept. The outcome goes out through ok when the caller passes it. Each call writes the same
    // Test.dat, so a later call replaces the text of an earlier one.
    rs::DictDataFile loadFile(const std::string& content, bool* ok = nullptr) {
        folder.write("Test.dat", content);
        rs::DictDataFile file("Rillstone/Test.dat");
        const bool loaded = file.load();
        if (ok) *ok = loaded;
        return file;
    }

    GameFolder folder;
};

TEST_F(DataFileTest, LineRule) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(std::string("line: [") + c.line + "]");
        bool ok = false;
        rs::DictDataFile file = loadFile(c.line, &ok);
        // The key is the text before the first '='. The value is what follows, less one closing
        // '='. So "a=b=" gives "b" and "a==" gives an empty value, while "a=" has nothing after
        // the first sign and fails. In "a=b=c" the second sign is not at the end, so that fails
        // too. Spaces are kept.
        EXPECT_EQ(ok, c.valid);
        if (c.valid) {
            // Stops the test here on an empty map, since begin() could not be dereferenced below.
            ASSERT_EQ(file.entries().size(), 1u);
            EXPECT_EQ(file.entries().begin()->first, c.key);
            EXPECT_EQ(file.entries().begin()->second, c.value);
        } else {
            EXPECT_TRUE(file.entries().empty());
            EXPECT_NE(folder.log().find(std::string("cannot parse line: ") + c.line +
                                        ", please make sure it is assembled of the correct format "
                                        "(<setting_name>=<settings_value>)."),
                      std::string::npos);
        }
    }
}

TEST_F(DataFileTest, CommentsEmptyLinesAndCarriageReturns) {
    bool ok = false;
    // One slash in the first byte is enough for a comment. The carriage return before the newline
    // must not end up in the value of a.
    rs::DictDataFile file = loadFile("; comment\n/ one slash\n// two\n\na=1\r\nb=2\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(file.getString("a"), "1");
    EXPECT_EQ(file.getString("b"), "2");
    // A comment must start in the first byte.
    loadFile(" ;x\n", &ok);
    EXPECT_FALSE(ok);
    // A byte-order mark becomes part of the first key.
    rs::DictDataFile bom = loadFile("\xEF\xBB\xBFk=v\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(bom.getString("\xEF\xBB\xBFk"), "v");
    EXPECT_EQ(bom.getString("k"), "");
}

// The count of lines read includes the piece after the last newline, even an empty one:
// "a=1\nb=2\n" counts 3 and an empty file counts 1. The number given for a bad line is how many
// were accepted before it. In the last case these are "a=1" and the empty line, so it is 2.
TEST_F(DataFileTest, LinesAreCountedAsReadAndTheBadLineIsTheAcceptedCount) {
    const struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"a=1\nb=2\n", "data file 'Rillstone/Test.dat' loaded, lines red: 3"},
        {"a=1\nb=2", "data file 'Rillstone/Test.dat' loaded, lines red: 2"},
        {"", "data file 'Rillstone/Test.dat' loaded, lines red: 1"},
        {"bad\n", "data file 'Rillstone/Test.dat' is corruped at line: 0"},
        {"a=1\n\nbad\nc=3\n", "data file 'Rillstone/Test.dat' is corruped at line: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        rs::LogFile::clear();
        rs::DictDataFile file = loadFile(c.content);
        const auto messages = folder.logMessages();
        // A bad line adds its own parse message in between, so the number of messages varies and
        // the verdict is taken from the back.
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages[0], "loading data file: Rillstone/Test.dat");
        EXPECT_EQ(messages[1], "data file found: Rillstone/Test.dat");
        EXPECT_EQ(messages.back(), c.expected);
    }
    // Entries before a bad line stay.
    rs::DictDataFile partial = loadFile("a=1\nbad\nc=3\n");
    EXPECT_EQ(partial.getString("a"), "1");
    // Loading stops at the bad line, so c is never reached.
    EXPECT_EQ(partial.getString("c"), "");
}

TEST_F(DataFileTest, MissingFile) {
    rs::DictDataFile file("Rillstone/Missing.dat");
    EXPECT_FALSE(file.load());
    const auto messages = folder.logMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "loading data file: Rillstone/Missing.dat");
    EXPECT_EQ(messages[1], "unable to load from data file, please make sure it exists.");
}

// Some standard libraries open a folder as a stream and fail only when it is read. A loop that
// waits for the end of the file alone would then never finish.
TEST_F(DataFileTest, AFolderInPlaceOfTheFileFailsInsteadOfHanging) {
    std::filesystem::create_directories(folder.dataDir() / "Dir.dat");
    rs::DictDataFile file("Rillstone/Dir.dat");
    EXPECT_FALSE(file.load());
}

TEST_F(DataFileTest, Getters) {
    rs::DictDataFile file = loadFile("space= 15\nletters=15abc\nword=abc\nempty==\nneg=-999\n"
                                     "big=99999999999\nf=2.5e1x\nfbad=x\nfhuge=1e999\none=1\nminus=-1\n"
                                     "zero=0\n");
    // Numbers are parsed from the front: leading spaces are skipped and parsing stops at the first
    // character that does not fit, so "15abc" is 15 and "2.5e1x" is 25. A missing key or an empty
    // value gives the caller's default.
    EXPECT_EQ(file.getInt("space", 0), 15);
    EXPECT_EQ(file.getInt("letters", 0), 15);
    EXPECT_EQ(file.getInt("missing", 7), 7);
    EXPECT_EQ(file.getInt("empty", 7), 7);
    EXPECT_FLOAT_EQ(file.getFloat("f", 0.0f), 25.0f);
    EXPECT_FLOAT_EQ(file.getFloat("missing", 0.2f), 0.2f);
    // -999 reads as false although it is not zero, while -1 below reads as true.
    EXPECT_FALSE(file.getBool("neg"));
    EXPECT_FALSE(file.getBool("zero"));
    EXPECT_FALSE(file.getBool("missing"));
    EXPECT_TRUE(file.getBool("one"));
    EXPECT_TRUE(file.getBool("minus"));

    // The exact texts matter because the plugin puts them in its log: the developer mode tests
    // expect "Fatal: invalid stoi argument". "big" does not fit a 32-bit int, and 1e999 does not
    // fit a float.
    const struct {
        std::function<void()> read;
        const char* message;
    } errors[] = {
        {[&] { file.getInt("word", 0); }, "invalid stoi argument"},
        {[&] { file.getInt("big", 0); }, "stoi argument out of range"},
        {[&] { file.getBool("word"); }, "invalid stoi argument"},
        {[&] { file.getFloat("fbad", 0.0f); }, "invalid stof argument"},
        {[&] { file.getFloat("fhuge", 0.0f); }, "stof argument out of range"},
    };
    for (const auto& e : errors) {
        try {
            e.read();
            ADD_FAILURE() << "expected " << e.message;
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), e.message);
        }
    }
}

// Numbers are kept once parsed: each read must still follow the text it was parsed from.
TEST_F(DataFileTest, NumbersFollowTheirTextWhenItChanges) {
    rs::DictDataFile file = loadFile("n=7\nf=1.5\nbad=x\n");
    EXPECT_EQ(file.getInt("n", 0), 7);
    EXPECT_FLOAT_EQ(file.getFloat("n", 0.0f), 7.0f) << "the same text read as a float";
    file.setInt("n", 8);
    EXPECT_EQ(file.getInt("n", 0), 8);
    file.setString("n", "");
    EXPECT_EQ(file.getInt("n", 3), 3) << "removed";
    file.setString("n", "9");
    EXPECT_EQ(file.getInt("n", 0), 9) << "added again";

    // A failed parse must not be remembered as a number, or the second read would return something
    // instead of throwing.
    for (int read = 0; read < 3; ++read)
        EXPECT_THROW(file.getInt("bad", 0), std::invalid_argument) << "every read, read " << read;
    file.setString("bad", "99999999999");
    EXPECT_THROW(file.getInt("bad", 0), std::out_of_range);
    file.setString("bad", "4");
    EXPECT_EQ(file.getInt("bad", 0), 4);
    EXPECT_FLOAT_EQ(file.getFloat("f", 0.0f), 1.5f);

    // More keys than are kept at once.
    for (int k = 0; k < 40; ++k)
        file.setInt("k" + std::to_string(k), k);
    // The second pass reads each key again after the other 39 have been read. The default of -1 is
    // not among the stored values 0 to 39, so a lost entry would show.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 40; ++k)
            EXPECT_EQ(file.getInt("k" + std::to_string(k), -1), k);
    EXPECT_EQ(file.getInt("n", 0), 9);
}

TEST_F(DataFileTest, SaveWritesSortedEntriesOnlyWhenDirty) {
    rs::DictDataFile file = loadFile("; comment\nzeta=1\nalpha=2\n");
    rs::LogFile::clear();
    EXPECT_TRUE(file.save(false));
    EXPECT_TRUE(folder.logMessages().empty()) << "a clean file is not written";

    file.setString("missing", "");
    EXPECT_FALSE(file.isDirty()) << "removing a missing key changes nothing";
    file.setInt("beta", 1);
    EXPECT_TRUE(file.isDirty());
    file.setString("zeta", "");
    ASSERT_TRUE(file.save(false));
    EXPECT_FALSE(file.isDirty());
    // The file is written from the entries, sorted by key, so the comment and the order of the
    // loaded text are gone.
    EXPECT_EQ(folder.read("Test.dat"), "alpha=2\nbeta=1\n");
    const auto messages = folder.logMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "saving Rillstone/Test.dat");
    EXPECT_EQ(messages[1], "file saved: Rillstone/Test.dat");

    // The same value again still marks the file dirty.
    file.setInt("beta", 1);
    EXPECT_TRUE(file.isDirty());
}

TEST_F(DataFileTest, AnEmptyValueIsSavedSoThatItLoadsAgain) {
    rs::DictDataFile file = loadFile("a==\nb=1\n");
    file.setInt("how_to_1", 1);
    ASSERT_TRUE(file.save(false));
    // Written as "a=", the empty value would be rejected on the next load, so it gets the second
    // '='.
    EXPECT_EQ(folder.read("Test.dat"), "a==\nb=1\nhow_to_1=1\n");
    bool ok = false;
    rs::DictDataFile again = loadFile(folder.read("Test.dat"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(again.entries(), file.entries());
}

TEST_F(DataFileTest, FailedSaveKeepsTheEntriesAndTheDirtyFlag) {
    rs::DictDataFile file("Rillstone/NoSuchFolder/Flags.dat");
    file.setInt("how_to_1", 1);
    EXPECT_FALSE(file.save(false));
    // A save writes only a dirty file, so the flag has to survive the failure for a later save to
    // try again.
    EXPECT_TRUE(file.isDirty());
    EXPECT_EQ(file.getInt("how_to_1", 0), 1);
    const auto messages = folder.logMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], "unable to open file, please make sure it exists.");
    EXPECT_EQ(messages[2], "save failed in file: Rillstone/NoSuchFolder/Flags.dat");
}

} // namespace
