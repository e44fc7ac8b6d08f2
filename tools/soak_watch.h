// What a soak checks after every frame of the simulated game, and what it counts. It reads the
// world as the simulated game keeps it and the plug-in's state only through fields that make no
// host call (a host call from outside the script fibre is a protocol violation).
#pragma once

#include "sim/faults.h"
#include "tools/soak_coverage.h"
#include "tools/soak_stuck.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sim {
class Game;
}

namespace tool {

struct SoakCounts {
    std::uint64_t frames = 0;
    std::uint64_t stations = 0;  // stations set up
    std::uint64_t batches = 0;   // batches panned to their find
    std::uint64_t finds = 0;     // finds paid into the inventory
    std::uint64_t robberies = 0; // robberies begun
};

// Live host objects of the script's that a finished station must not leave behind.
struct LiveObjects {
    std::size_t prompts = 0, scenarioPoints = 0, blips = 0, peds = 0, objects = 0, propsets = 0,
                sequences = 0, groups = 0, conversations = 0;
    std::string objectModels, pointTypes; // for the account
    std::string describe() const;
};

class SoakWatch {
  public:
    // Reads the texts it recognises (Lang.dat) and "BlipsMode" from the plug-in's loaded files:
    // construct it once start-up has completed.
    explicit SoakWatch(sim::Game& game);

    // After a frame: the first invariant that fails, as "name: account", or nothing.
    std::optional<std::string> check();

    const SoakCounts& counts() const { return counts_; }
    SoakCoverage& coverage() { return coverage_; }
    // The game's item changes and message lines, all read, have been dropped.
    void historyTrimmed() {
        itemChangesSeen_ = 0;
        messagesSeen_ = 0;
    }

  private:
    using Result = std::optional<std::string>;

    Result checkHost();
    Result checkLevels();
    Result checkOneStation();
    Result checkBlips();
    Result checkPrompts();
    Result checkRobbery();
    Result checkPayments();
    Result checkGrowth();
    Result checkStuck();
    Result checkFatal();
    Result checkProgress();
    Result checkSight();
    Result checkGoods();
    Result checkWaits();

    void watchInteractions();
    void watchCoverage();
    bool stationActive() const;
    bool robberyInProgress() const;
    LiveObjects liveObjects() const;
    std::uint32_t now() const;

    sim::Game& game_;
    SoakCounts counts_;
    StuckWatch stuck_;
    SoakCoverage coverage_;
    int blipsMode_ = 1;
    std::string spotBlipName_, bucketBlipName_, cradleBlipName_;
    std::array<std::string, 6> activityLabels_;

    // An invariant the plug-in restores at its next update: off for a few frames and seconds.
    struct Lasting {
        int frames = 0;
        std::uint32_t sinceMs = 0;
        bool lasts(bool off, std::uint32_t nowMs);
    };
    Lasting blipsOff_, promptsOff_, sightOff_;
    std::string startLabel_, surrenderLabel_;

    // Progress: time spent wanting the pan since the last batch, or the last fault or robbery
    // that may hold one up.
    std::uint64_t faultsSeen_ = 0, batchesSeen_ = 0;
    std::uint32_t panWantedMs_ = 0, progressLastMs_ = 0, pressedMs_ = 0;
    std::uint32_t lastFrameMs_ = 0;
    // Goods: the cash demanded by the robbery under way.
    std::int32_t demandedCents_ = -1;
    bool cashTaken_ = false;
    bool leaderChecked_ = false; // what the leader carries, once it is written

    bool wasActive_ = false;
    std::uint32_t stationDownMs_ = 0;
    bool checkpointDue_ = false;
    std::optional<LiveObjects> baseline_;
    int stationsAtBaseline_ = 0;
    // The fewest conversations under way in this window of game time and the one before: a
    // conversation ends within its items' limits (a speaker never silent holds each for 30 s),
    // so one that outlives two windows was left behind.
    std::size_t conversationsFloor_ = 0, previousConversationsFloor_ = 0;
    std::uint32_t conversationWindowMs_ = 0;

    bool robbing_ = false;
    std::int32_t cashBeforeRobbery_ = 0;
    std::int32_t leader_ = 0;
    bool leaderLooted_ = false;
    std::optional<std::uint32_t> robberyEndedMs_;

    std::map<std::uint32_t, std::int64_t> held_, paid_, taken_;
    std::size_t itemChangesSeen_ = 0;
    std::size_t messagesSeen_ = 0;
    std::int32_t lastPanState_ = -1;
};

} // namespace tool
