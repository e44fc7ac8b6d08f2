// Scenario files: a player's session written as plain text, one action a line, that
// `rillstone play --scenario FILE` and runner.exe --scenario FILE play in the simulated game.
// The format is described in README.md (Scenarios) with examples in docs/scenarios/.
//
// Parsing is pure: names stay names (hashed when played), so a file reads the same natively and
// under Wine. Every bad line is reported as FILE:LINE: message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScenarioStep {
    enum class Kind {
        Place,         // numbers: x y z heading
        PlaceOnGround, // numbers: x y heading, stood on the terrain
        PlaceAtSpot,   // count: the spot; numbers[0] heading
        WalkTo,        // numbers: x y speed; ms: how long it may take
        WalkToWater,   // numbers[2] speed; ms: how long it may take
        WalkTowards,   // numbers: heading speed; ms: how long
        Face,          // numbers[0] heading
        Press,         // name: the control
        Hold,          // name: the control; ms (0: until released)
        Release,       // name: the control
        Equip,         // name: the weapon
        Holster,
        WaitMs,     // ms
        WaitFrames, // count
        Key,        // count: the virtual key
        Event,      // name: the event; text: its value, a number or a name to hash
        SetCash,    // count: cents in the player's purse
        TakePan,    // the standing station's pan into the player's hand
        PutPanDown,
        LootPed,       // count: the script's ped, 1 the first it made
        RemovePed,     // count: the script's ped, 1 the first it made
        RemovePan,     // the standing station's pan
        RemoveStation, // the standing station's prop set
        Fault,         // text: the fault's name; count: how many of its next opportunities strike
        Setting,       // name: the Settings.ini key; text: its value
        Seed,          // count: the game's random seed
        Spot,      // count: the spot; text: its GoldStandLocations.dat value ("X,Y,Z,H,BX,BY,BZ" or "none")
        Campfire,  // numbers: x y, a campfire of the game's
        KnockDown, // ms: how long the player lies limp
        BlockingArea, // numbers: x y z size, another script's scenario blocking area
        Expect,       // what, text, negated, prompt, count, within
    };
    // What an expectation looks at.
    enum class Seen { Log, Help, Message, Feed, Did, SeenLine, Prompt, Item, Cash };
    enum class PromptState { Shown, Enabled, Disabled, Hidden };

    int line = 0;
    Kind kind = Kind::WaitMs;
    std::string source; // the line as written, without its comment
    float numbers[4] = {};
    std::uint32_t ms = 0;
    std::int32_t count = 0;
    std::string name;
    std::string text;
    Seen seen = Seen::Log;
    PromptState prompt = PromptState::Shown;
    bool negated = false;
    std::uint32_t withinMs = 0; // an expectation: keep playing up to this long for it to hold
};

struct Scenario {
    std::string file; // as named in messages
    std::vector<ScenarioStep> steps;
};

// Parses a scenario's text. Returns the problems, one "FILE:LINE: message" each; the steps of
// the good lines are in `out` either way.
std::vector<std::string> parseScenario(std::string_view text, const std::string& file, Scenario& out);
// Reads and parses a file; a file that cannot be read is one problem.
std::vector<std::string> loadScenario(const std::string& path, Scenario& out);

// Parses one action (no comment, not blank): empty on success, otherwise the problem.
std::string parseScenarioStep(std::string_view line, ScenarioStep& step);

// A virtual-key name (F1-F24, A-Z, 0-9, a few named keys, or a code 1-255) as its code; 0 for
// none.
std::uint32_t scenarioKeyCode(std::string_view name);

} // namespace sim
