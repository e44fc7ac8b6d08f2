/*
 * Gives each test its own temporary folder, a reset process state and a simulated game running the
 * plug-in. Data files must be written before `startGame`, which attaches the plug-in and runs it
 * until start-up ends. Tests then follow progress through the log file, reread from disk on every
 * query.
 */
#include "support/game_fixture.h"

#include "sim/screen_state.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

std::map<std::string, std::string> minimalDataFiles() {
    return {
        {"Lang.dat", "blips.rillstone=Prospecting\n"},
        {"GeneralMeta.dat", "batch_material_decreament=0.2\n"},
        {"GoldStandLocations.dat", "; spots are built in\n"},
        {"RewardsTable.dat", ""},
        {"TutorialFlags.dat", ""},
        {"Settings.ini", "DevTools=0\nBlipsMode=1\n"},
    };
}

// The working directory is process-wide, so it is saved before being changed and restored by the
// destructor.
GameFolder::GameFolder() : previous_(fs::current_path()) {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("rillstone-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_ / "Rillstone");
    fs::current_path(root_);
}

GameFolder::~GameFolder() {
    // The error-code overloads keep the destructor from throwing. The directory is left before
    // removal because some platforms refuse to delete the current one.
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
}

void GameFolder::write(const std::string& name, const std::string& content) {
    std::ofstream(dataDir() / name, std::ios::binary) << content;
}

void GameFolder::remove(const std::string& name) {
    fs::remove(dataDir() / name);
}

void GameFolder::copyPackage() {
    fs::copy(RILLSTONE_PACKAGE_DIR, dataDir(),
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

// A file that can't be opened reads as an empty string, so the log can be queried before it
// exists.
std::string GameFolder::read(const std::string& name) const {
    std::ifstream in(dataDir() / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Cuts through the first "] " of a line that opens with a bracket: "[10:00] ready" becomes
// "ready". Other lines, blank ones included, are kept whole.
std::vector<std::string> GameFolder::logMessages() const {
    std::vector<std::string> out;
    std::istringstream in(log());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto close = line.find("] ");
        if (!line.empty() && line.front() == '[' && close != std::string::npos)
            out.push_back(line.substr(close + 2));
        else
            out.push_back(line);
    }
    return out;
}

GameTest::GameTest() {
    rs::resetProcess();
}

// Violations are read while the game still exists, and the game is destroyed before the process
// state is reset. The folder, a member, outlives this body.
GameTest::~GameTest() {
    if (game) {
        std::string violations;
        for (const std::string& v : game->violations())
            violations += v + "\n";
        EXPECT_TRUE(game->violations().empty()) << "protocol violations:\n"
                                                << violations << "last calls:\n"
                                                << game->traceText(40);
    }
    game.reset();
    rs::resetProcess();
}

void GameTest::writeMinimalData() {
    for (const auto& [name, content] : minimalDataFiles())
        folder.write(name, content);
}

void GameTest::startGame(sim::GameOptions options) {
    game = std::make_unique<sim::Game>(options);
    game->attach(rs::libraryEntry);
    // Start-up ends with its log line, or with the failure notice.
    game->runUntil(
        [&] {
            if (game->scriptFinished()) return true;
            // Searches the raw log because the message continues after this text, while `logHas`
            // matches whole messages only. `logHas("")` is true once the log has any line.
            return logHas("") && folder.log().find("initialization completed, took: ") != std::string::npos;
        },
        60000);
}

bool GameTest::logHas(const std::string& message) const {
    return logCount(message) > 0;
}

// An empty message counts every line. Otherwise the whole line must be equal.
int GameTest::logCount(const std::string& message) const {
    const auto messages = folder.logMessages();
    if (message.empty()) return static_cast<int>(messages.size());
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

} // namespace testing_support
