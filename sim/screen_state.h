// What the player sees: host strings, message lines, help messages and drawn text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class Game;

struct HostStrings {
    enum class Kind { Literal, Colour, Cash, ItemName };
    struct Entry {
        Kind kind = Kind::Literal;
        const char* pointer = nullptr; // a literal's text, read when the string is used
        std::uint64_t inner = 0;       // the literal a colour string wraps
        std::int32_t cents = 0;
        std::uint32_t itemHash = 0;
    };
    std::map<std::uint64_t, Entry> entries;
    std::uint64_t next = 0x00005EED00000001ull;

    std::uint64_t add(Entry entry) {
        entries.emplace(next, entry);
        return next++;
    }
    // The text the player would read, resolved now; a violation when the handle is unknown.
    std::string resolve(Game& game, std::uint64_t handle) const;
};

// Display names of inventory items by item hash, as the game's item name text gives them.
const char* itemDisplayName(std::uint32_t itemHash);

struct Screen {
    struct Message {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::string text;
    };
    struct Help {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::string text;
        std::int32_t durationMs = 0;
    };
    struct Drawn {
        std::uint32_t frame = 0;
        std::string text; // the markup as handed over
        float x = 0, y = 0;
        int red = 0, green = 0, blue = 0, alpha = 0;
        bool centred = false;
        float scaleX = 0, scaleY = 0;
        std::uint64_t handle = 0;
    };

    std::vector<Message> messages;
    std::vector<Help> helps;
    std::vector<Drawn> drawnThisFrame; // drawn by the script in the frame being built
    std::vector<Drawn> drawnLastFrame; // what the last presented frame showed
    std::size_t drawnTotal = 0;

    // Text style set before a draw.
    int red = 255, green = 255, blue = 255, alpha = 255;
    float scaleX = 1, scaleY = 1;
    bool centred = false;
    // The message line being composed: text, then the two steps that show it.
    std::string pendingMessage;
    int messageStep = 0;
};

} // namespace sim
