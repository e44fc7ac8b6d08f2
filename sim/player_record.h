// What the player did and saw happen in the world, in words, for a reader who follows a session:
// "picks up the bucket", "the bucket is in hand", "holds up p_goldnugget01x", ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct PlayerRecord {
    struct Entry {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::string text;
    };
    std::vector<Entry> entries;

    void add(std::uint32_t frame, std::uint32_t clockMs, std::string text) {
        entries.push_back({frame, clockMs, std::move(text)});
    }
    bool has(const std::string& text) const {
        for (const Entry& e : entries)
            if (e.text == text) return true;
        return false;
    }
};

} // namespace sim
