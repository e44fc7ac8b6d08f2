// `rillstone play` with --scenario, --seed, --frames, --log and --robbery: exit statuses, and the log's copy
// landing where it was asked for although the session runs in a scratch folder.
#include "plugin/process_objects.h"
#include "tools/commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the play command inside a scratch folder and checks its exit status and the log it leaves
// there. Status 0 means the session or scenario succeeded, 1 that it ran and fell short, and 2
// that an option or scenario file was refused. The plug-in's process-wide state outlives a call to
// play(), so it is reset around each test and again before a further session in the same test.
class PlayOptionsTest : public ::testing::Test {
  protected:
    // The old working folder is saved in the initializer list, before the body changes it, since
    // the destructor has to return there.
    PlayOptionsTest() : previous_(fs::current_path()) {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("rillstone-play-" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        rs::resetProcess();
    }
    // Leaves the scratch folder before deleting it. The error_code overload keeps a failed removal
    // from throwing out of a destructor.
    ~PlayOptionsTest() override {
        rs::resetProcess();
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The stream is a temporary, so it is closed and flushed at the end of this statement and the
    // file is complete before play() opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // A missing file reads as an empty string, so searching it for an expected text fails as it
    // should.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The arguments are taken by value, so putting --quiet in front does not alter the caller's
    // list.
    int play(tool::Args args) {
        args.insert(args.begin(), "--quiet");
        return tool::playCommand(args);
    }

  private:
    fs::path previous_;
    fs::path dir_;
};

TEST_F(PlayOptionsTest, TheDefaultSessionWritesItsLogWhereAsked) {
    EXPECT_EQ(play({"--seed", "3", "--log", "session.log"}), 0);
    const std::string log = read("session.log");
    EXPECT_NE(log.find("initialization completed, took: "), std::string::npos) << log;
    EXPECT_NE(log.find("RillstoneManager: gold stand abandoned, cleaning up"), std::string::npos) << log;
}

TEST_F(PlayOptionsTest, AScenarioPassesFailsOrIsNotPlayed) {
    write("passes.txt", "expect log \"initialization completed\" within 30000\n");
    // Starts with the same expectation as passes.txt, so the failure can be put down to the cash
    // line, and the log is sure to contain the start-up text.
    write("fails.txt", "expect log \"initialization completed\" within 30000\nexpect cash 5\n");
    write("broken.txt", "walk\n");
    EXPECT_EQ(play({"--scenario", "passes.txt"}), 0);
    rs::resetProcess();
    EXPECT_EQ(play({"--scenario", "fails.txt", "--log", "failed.log"}), 1);
    EXPECT_NE(read("failed.log").find("initialization completed"), std::string::npos)
        << "the log is written when the scenario fails too";
    rs::resetProcess();
    EXPECT_EQ(play({"--scenario", "broken.txt"}), 2);
    EXPECT_EQ(play({"--scenario", "missing.txt"}), 2);
}

TEST_F(PlayOptionsTest, BadOptionValuesAreRefused) {
    EXPECT_EQ(play({"--seed", "x"}), 2);
    EXPECT_EQ(play({"--frames", "0", "--scenario", "s.txt"}), 2);
    // The one valid value in this list: the session starts and runs out of frames, which is status
    // 1 and not 2.
    EXPECT_EQ(play({"--frames", "100"}), 1) << "the autopilot cannot finish in 100 frames";
    EXPECT_EQ(play({"--log"}), 2);
    EXPECT_EQ(play({"--robbery", "run"}), 2);
    EXPECT_EQ(play({"--robbery"}), 2);
    EXPECT_EQ(play({"--cash", "-100", "--robbery", "fight"}), 2);
    EXPECT_EQ(play({"--nuggets", "x"}), 2);
}

// The shipped Settings.ini leaves the developer mode off: F2 and Z call no one.
TEST_F(PlayOptionsTest, BanditsCalledWithoutTheDeveloperModeDoNotCome) {
    EXPECT_EQ(play({"--robbery", "surrender", "--log", "session.log"}), 1);
    const std::string log = read("session.log");
    // Also proves that the log was written; without it, the search for an absent text below would
    // succeed on an empty string.
    EXPECT_NE(log.find("RillstoneManager: gold stand abandoned, cleaning up"), std::string::npos) << log;
    EXPECT_EQ(log.find("RobberyInteraction: "), std::string::npos) << log;
}

// A data folder holding a FIFO, a link to nothing and a folder named TutorialFlags.dat: the
// session is played all the same (the plug-in reads neither, and its saves fail), never aborted.
TEST_F(PlayOptionsTest, OddEntriesInTheDataFolderDoNotStopTheSession) {
    const fs::path data = fs::current_path() / "Rillstone";
    // Works on a copy, so the package folder itself is never altered by the odd entries.
    fs::copy(RILLSTONE_PACKAGE_DIR, data, fs::copy_options::recursive);
    // Opening a FIFO for reading blocks until a writer appears, so code that opened whatever it
    // found would hang here.
    ASSERT_EQ(mkfifo((data / "notes.pipe").c_str(), 0644), 0);
    fs::create_symlink(data / "gone-long-ago", data / "old.dat");
    // The regular file has to go first, as a folder cannot be created under a name already taken
    // by a file.
    fs::remove(data / "TutorialFlags.dat");
    fs::create_directory(data / "TutorialFlags.dat");
    int status = -1;
    ASSERT_NO_THROW(status = play({"--data", data.string(), "--seed", "3", "--log", "session.log"}));
    EXPECT_EQ(status, 0);
    const std::string log = read("session.log");
    EXPECT_NE(log.find("save failed in file: Rillstone/TutorialFlags.dat"), std::string::npos) << log;
    rs::resetProcess();
    write("passes.txt", "expect log \"initialization completed\" within 30000\n");
    // The same folder is tried again with a scenario, so both ways of playing are covered.
    ASSERT_NO_THROW(status = play({"--data", data.string(), "--scenario", "passes.txt"}));
    EXPECT_EQ(status, 0);
}

} // namespace
