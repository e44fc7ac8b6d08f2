// A prospecting session played by the autopilot in the simulated game, in a scratch copy of a data
// folder: what the player saw, the plug-in's log and the player's inventory at the end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tool {

struct SessionOptions {
    // Bandits the player calls with the developer keys (the data folder's Settings.ini needs
    // "DevTools" 1), and what the player does about them.
    enum class Robbery { None, Surrender, Fight };

    std::string data;       // the data folder to play with
    std::uint32_t seed = 7; // the autopilot's
    int refills = 0;        // buckets fetched again once the cradle is washed out
    Robbery robbery = Robbery::None;
    // What the player has from earlier play: cash in cents and gold nuggets.
    std::int32_t cashCents = 0;
    std::int32_t nuggets = 0;
    // Where the player starts: on the road south-west of spot 10, north of Valentine.
    float fromX = -110.0f, fromY = 1530.0f;
    bool trace = false;                      // every host call to stderr
    std::uint32_t maxMs = 30u * 60u * 1000u; // game time the player gets to finish
    // Game time played on after the player is done, for what follows from the last step.
    std::uint32_t afterMs = 2000;
};

struct SessionResult {
    bool started = false;  // start-up completed
    bool finished = false; // the autopilot played to its end
    std::vector<std::string> violations;
    std::string seen;             // what the player saw, one "mm:ss.cc  text" line each
    std::string log;              // Rillstone/Log.log as the plug-in left it
    std::vector<std::string> did; // what the player did and saw happen, in words
    // The player's items at the end, by item name.
    std::map<std::string, std::int32_t> inventory;
    int finds = 0;              // finds held up
    int holdUps = 0;            // hold-ups met
    std::int32_t cashCents = 0; // at the end
    std::uint32_t frames = 0, gameMs = 0;
    std::string phase; // where the autopilot stopped
};

SessionResult playSession(const SessionOptions& options);

// "name count" lines, one per item held.
std::string inventoryText(const SessionResult& result);

} // namespace tool
