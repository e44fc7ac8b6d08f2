// A soak: the whole activity played for a number of frames by the soak's player in a simulated
// game that injects faults, every invariant checked after every frame. Everything is drawn from
// the seed: the settings, where the player starts, the player's input, the host's faults and the
// game's own random numbers, so a seed and a frame count replay a run exactly.
#pragma once

#include "sim/faults.h"
#include "tools/soak_watch.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace tool {

struct SoakOptions {
    std::uint64_t seed = 1;
    std::uint64_t frames = 10000;
    std::string data; // the data folder; the shipped one when empty
    bool faults = true;
    bool restless = true;  // the player's restless input on top of the autopilot
    bool printLog = false; // the plug-in's whole log to stderr at the end
    // Every this many frames a line of progress goes to stderr (0: none).
    std::uint64_t progressEvery = 0;
    // Where to write the run's flight recording as a problem report at its end (nowhere: empty).
    std::string reportPath;
};

struct SoakResult {
    bool passed = false;
    std::string failure; // "seed S frame F: invariant: account"
    std::string logTail; // the plug-in's last log lines, on failure
    std::string settings;
    SoakCounts counts;
    std::array<std::uint64_t, sim::faultKindCount> faults{};
    std::map<std::string, std::uint64_t> inputs;
    std::uint32_t gameMs = 0;
    std::string coverage; // states entered and log lines, by kind
};

// The fault probabilities of a soak: per opportunity (sim/faults.h).
void setSoakFaults(sim::Faults& faults);

SoakResult runSoak(const SoakOptions& options);
std::string formatSoakResult(const SoakOptions& options, const SoakResult& result);

} // namespace tool
