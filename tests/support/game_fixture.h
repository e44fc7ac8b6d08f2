// A game folder in a fresh temporary directory, the process state of a fresh load, and the
// simulated game with the plug-in attached.
#pragma once

#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The smallest data folder start-up accepts.
std::map<std::string, std::string> minimalDataFiles();

class GameFolder {
  public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path dataDir() const { return root_ / "Rillstone"; }
    void write(const std::string& name, const std::string& content);
    void remove(const std::string& name);
    void copyPackage(); // the shipped Rillstone/ folder
    std::string read(const std::string& name) const;
    std::string log() const { return read("Log.log"); }
    std::vector<std::string> logMessages() const; // each line without its time stamp

  private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

class GameTest : public ::testing::Test {
  protected:
    GameTest();
    ~GameTest() override;

    // Writes the minimal data files (tests may overwrite any afterwards).
    void writeMinimalData();
    // Attaches the plug-in and runs frames until start-up has ended (completed or failed).
    void startGame(sim::GameOptions options = {});
    bool logHas(const std::string& message) const;
    int logCount(const std::string& message) const;

    GameFolder folder;
    std::unique_ptr<sim::Game> game;
};

} // namespace testing_support
