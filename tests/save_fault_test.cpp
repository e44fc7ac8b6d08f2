// A save that fails keeps the file on disk as it was and the new flags in memory, and the
// next save writes them: faults injected in the file system, not in the code.
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testing_support::GameFolder;

const std::string oldFlags = "how_to_1=1\nhow_to_2=1\n";

// Root may write into any folder and any file: for a step of a test, the file system sees an
// ordinary user instead.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser() {
        if (geteuid() == 0) previous_ = setfsuid(65534);
    }
    ~AsOrdinaryUser() {
        if (previous_ >= 0) setfsuid(static_cast<uid_t>(previous_));
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    int previous_ = -1;
};

struct Fault {
    const char* name;
    // Sets the fault up in the data folder.
    std::function<void(GameFolder&)> inject;
    // Runs the failing save; the fault may last only as long as it runs.
    std::function<bool(rs::DictDataFile&)> save;
    // Undoes what is left of the fault.
    std::function<void(GameFolder&)> clear;
    std::size_t extraFlags; // beyond the one new flag
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

const auto plainSave = [](rs::DictDataFile& file) { return file.save(false); };
const auto nothing = [](GameFolder&) {};

const Fault faults[] = {
    {"UnwritableFolder",
     [](GameFolder& folder) {
         // The log stays writable so that the failure can be read.
         fs::permissions(folder.dataDir() / "Log.log", fs::perms::all);
         fs::permissions(folder.dataDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
     },
     [](rs::DictDataFile& file) {
         const AsOrdinaryUser user;
         return file.save(false);
     },
     [](GameFolder& folder) {
         fs::permissions(folder.dataDir(), fs::perms::owner_all, fs::perm_options::add);
     },
     0},
    {"ReadOnlyFile",
     [](GameFolder& folder) {
         fs::permissions(folder.dataDir() / "Flags.dat",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     plainSave,
     [](GameFolder& folder) {
         fs::permissions(folder.dataDir() / "Flags.dat", fs::perms::owner_write, fs::perm_options::add);
     },
     0},
    // The new file is /dev/full: the disk fills up part-way through the write, many stdio
    // buffers in.
    {"FullDisk",
     [](GameFolder& folder) { fs::create_symlink("/dev/full", folder.dataDir() / "Flags.dat.tmp"); },
     plainSave, nothing, 3000},
};

class SaveFaultTest : public ::testing::TestWithParam<Fault> {
  protected:
    SaveFaultTest() { rs::resetProcess(); }
    ~SaveFaultTest() override { rs::resetProcess(); }

    GameFolder folder;
};

TEST_P(SaveFaultTest, KeepsTheOldFileAndTheDirtyFlagAndTheNextSaveWritesIt) {
    const Fault& fault = GetParam();
    folder.write("Flags.dat", oldFlags);
    folder.write("Log.log", "");
    rs::DictDataFile file("Rillstone/Flags.dat");
    ASSERT_TRUE(file.load());
    for (std::size_t n = 0; n < fault.extraFlags; ++n)
        file.setInt("extra_" + std::to_string(n), 1);
    file.setInt("how_to_3", 1);
    const auto expected = file.entries();

    fault.inject(folder);
    rs::LogFile::clear();
    EXPECT_FALSE(fault.save(file));
    fault.clear(folder);

    EXPECT_EQ(folder.read("Flags.dat"), oldFlags);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.dataDir() / "Flags.dat.tmp")))
        << "the new file is removed";
    EXPECT_TRUE(file.isDirty());
    EXPECT_EQ(file.entries(), expected);
    const auto messages = folder.logMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "save failed in file: Rillstone/Flags.dat");

    // The next save, without force, tries again.
    ASSERT_TRUE(file.save(false));
    EXPECT_FALSE(file.isDirty());
    rs::DictDataFile again("Rillstone/Flags.dat");
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.entries(), expected);
    EXPECT_FALSE(fs::exists(folder.dataDir() / "Flags.dat.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<Fault>& param) {
                             return std::string(param.param.name);
                         });

// A crash after the new file was (partly) written and before it was put in place: the next
// start reads the old file, and the next save writes over what was left behind.
class InterruptedSaveTest : public testing_support::GameTest {};

TEST_F(InterruptedSaveTest, TheNextStartReadsTheOldFileAndTheNextSaveReplacesIt) {
    writeMinimalData();
    folder.write("TutorialFlags.dat", oldFlags);
    folder.write("TutorialFlags.dat.tmp", "how_to_1=1\nhow_to_2=1\nhow_t");
    startGame();
    ASSERT_TRUE(logHas("data file 'Rillstone/TutorialFlags.dat' loaded, lines red: 3"));
    ASSERT_NE(folder.log().find("initialization completed, took: "), std::string::npos);
    rs::DictDataFile& flags = rs::tutorialFlagsFile();
    EXPECT_TRUE(flags.getBool("how_to_2"));
    EXPECT_FALSE(flags.getBool("how_t"));

    flags.setInt("how_to_3", 1);
    ASSERT_TRUE(flags.save(false));
    EXPECT_EQ(folder.read("TutorialFlags.dat"), "how_to_1=1\nhow_to_2=1\nhow_to_3=1\n");
    EXPECT_FALSE(fs::exists(folder.dataDir() / "TutorialFlags.dat.tmp"));
}

} // namespace
