// A save that fails keeps the file on disk as it was and the new flags in memory, and the
// next save writes them: faults injected in the file system, not in the code.
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// Writes beyond `bytes` fail as on a full disk (EFBIG, the signal ignored) while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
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
    // The disk fills up part-way through the write, many stdio buffers in: the process may write
    // no file beyond 4 KiB while the save runs.
    {"FullDisk", nothing,
     [](rs::DictDataFile& file) {
         const FileSizeLimit limit(4096);
         return file.save(false);
     },
     nothing, 3000},
    // The temporary file's name is taken by a folder: the new file cannot be made.
    {"TemporaryNameIsAFolder",
     [](GameFolder& folder) { fs::create_directory(folder.dataDir() / "Flags.dat.tmp"); }, plainSave,
     [](GameFolder& folder) { fs::remove(folder.dataDir() / "Flags.dat.tmp"); }, 0},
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

// A temporary file left behind as a link (to a file elsewhere, or to nothing): removed, not written
// through; the save makes its own file and puts it in place.
class LinkedTemporaryTest : public ::testing::TestWithParam<bool> {
  protected:
    LinkedTemporaryTest() { rs::resetProcess(); }
    ~LinkedTemporaryTest() override { rs::resetProcess(); }

    GameFolder folder;
};

TEST_P(LinkedTemporaryTest, TheLinkIsRemovedAndNothingIsWrittenThroughIt) {
    const bool dangling = GetParam();
    folder.write("Flags.dat", oldFlags);
    folder.write("Log.log", "");
    const fs::path elsewhere = folder.dataDir() / ".." / "precious.txt";
    if (!dangling) {
        std::FILE* out = std::fopen(elsewhere.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("precious\n", out);
        std::fclose(out);
    }
    fs::create_symlink(elsewhere, folder.dataDir() / "Flags.dat.tmp");
    rs::DictDataFile file("Rillstone/Flags.dat");
    ASSERT_TRUE(file.load());
    file.setInt("how_to_3", 1);
    ASSERT_TRUE(file.save(false));
    EXPECT_EQ(folder.read("Flags.dat"), oldFlags + "how_to_3=1\n");
    EXPECT_FALSE(fs::is_symlink(folder.dataDir() / "Flags.dat"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.dataDir() / "Flags.dat.tmp")));
    if (dangling) {
        EXPECT_FALSE(fs::exists(elsewhere)) << "nothing made at the link's target";
    } else {
        std::ifstream in(elsewhere);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "precious\n");
    }
    fs::remove(elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedTemporaryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Dangling" : "ToAFileElsewhere");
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
