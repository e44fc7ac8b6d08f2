// The soak's player: the autopilot playing the activity, and on top of it a restless player who
// presses and holds every control the activity reads, walks off in the middle of a task, draws a
// weapon, gets the bucket knocked away, taps the developer keys, fights and loots robbers. All of
// it drawn from the seed, acting only through the simulated game's player input.
#pragma once

#include "sim/player_motion.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace sim {
class Game;
class Autopilot;
} // namespace sim

namespace tool {

class SoakPlayer {
  public:
    // Without restless input the autopilot plays alone.
    SoakPlayer(std::uint64_t seed, const std::string& langFile, bool restless = true);
    ~SoakPlayer();

    // Before each frame.
    void step(sim::Game& game);

    // How often each kind of restless input was given.
    const std::map<std::string, std::uint64_t>& inputs() const { return inputs_; }

  private:
    bool chance(double p);
    std::uint32_t between(std::uint32_t low, std::uint32_t high);
    void count(const char* what) { ++inputs_[what]; }

    void restless(sim::Game& game);
    void fightRobbers(sim::Game& game);
    void pilot(sim::Game& game);
    void restartPilot();
    bool leaveStation(sim::Game& game);

    std::mt19937_64 random_;
    std::string langFile_;
    bool restless_;
    std::unique_ptr<sim::Autopilot> autopilot_;
    int pilotPhase_ = -1;
    std::uint32_t pilotPhaseSinceMs_ = 0;
    std::uint32_t pilotRuns_ = 0;
    bool startOver_ = false; // a new autopilot, once any station is left behind
    bool developerModeAsked_ = false;
    std::uint32_t blockedUntilMs_ = 0; // the start blocked by the game until then
    std::uint32_t resumedAtMs_ = 0;    // the last resume after no headway

    std::uint32_t walkingOffUntilMs_ = 0; // the autopilot waits while the player wanders
    bool walkingOff_ = false;
    sim::PlayerMotion resumeMotion_; // how the player was walking before wandering off
    std::uint32_t holsterAtMs_ = 0;
    bool armed_ = false;
    std::int32_t lootTarget_ = 0;
    std::set<std::int32_t> unlootable_;
    std::map<std::string, std::uint64_t> inputs_;
};

} // namespace tool
