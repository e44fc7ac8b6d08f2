// What the player saw, in words and in order, with the game time of each line: prompts coming
// on screen (title, label and control), going and changing between enabled and disabled; help
// messages; message lines; feed notifications; items arriving in the inventory; map blips
// appearing and going; and what the player did and saw happen in the world (sim/player_record.h). Whoever
// runs the game calls observe once per frame; it compares what the last presented frame showed with the one
// before.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class Game;

struct SeenLog {
    struct Line {
        std::uint32_t clockMs = 0; // game time since the log began
        std::string text;
    };

    // Times count from the clock of the first observation.
    void observe(Game& game);
    // "mm:ss.cc  text" for each line.
    std::string text() const;
    static std::string formatTime(std::uint32_t ms);
    static std::string formatLine(const Line& line);

    std::vector<Line> lines;

  private:
    // A prompt as the player tells it apart: its label and control (the game may make it anew).
    using PromptKey = std::pair<std::string, std::uint32_t>;
    struct BlipSeen {
        std::string name;
        std::string at; // " at x, y" where the map showed it last
    };
    void add(std::uint32_t clockMs, std::string text);
    void observePrompts(Game& game, std::uint32_t now);
    void observeBlips(Game& game, std::uint32_t now);

    bool started_ = false;
    std::uint32_t originMs_ = 0;
    std::map<PromptKey, bool> prompts_;      // on screen, enabled or not
    std::map<std::int32_t, BlipSeen> blips_; // on the map, by handle
    std::size_t helps_ = 0, messages_ = 0, feed_ = 0, itemChanges_ = 0, records_ = 0;
};

} // namespace sim
