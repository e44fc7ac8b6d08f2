// What the player saw, in words and in order, with the game time of each line: prompts coming
// on screen (title, label and control), going and changing between enabled and disabled; help
// messages; message lines; feed notifications; items arriving in the inventory; map blips
// appearing and going. Whoever runs the game calls observe once per frame; it compares what the
// last presented frame showed with the one before.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
    struct PromptSeen {
        std::string label;
        std::uint32_t control = 0;
        bool enabled = false;
    };
    struct BlipSeen {
        std::string name;
    };
    void add(std::uint32_t clockMs, std::string text);
    void observePrompts(Game& game, std::uint32_t now);
    void observeBlips(Game& game, std::uint32_t now);

    bool started_ = false;
    std::uint32_t originMs_ = 0;
    std::map<std::int32_t, PromptSeen> prompts_; // on screen, by handle
    std::map<std::int32_t, BlipSeen> blips_;     // on the map, by handle
    std::size_t helps_ = 0, messages_ = 0, feed_ = 0, itemChanges_ = 0;
};

} // namespace sim
