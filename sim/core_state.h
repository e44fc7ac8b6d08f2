// The simulated game's basic facts: the player, name hashes, randomness, decorators.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sim {

// The game's own name hash: Jenkins one-at-a-time over the lower-cased name.
std::uint32_t joaat(std::string_view name);

struct CoreState {
    std::int32_t playerPed = 0x3E8; // a plausible script handle
    std::int32_t playerIndex = 0;
    // Random integers: scripted values are used first, in order; then a seeded generator.
    std::deque<std::int32_t> scriptedRandom;
    std::uint64_t randomSeed = 0x2545F4914F6CDD1Dull;
    std::set<std::string> decorators; // registered integer decorators
    // Integer decorators per entity.
    std::map<std::pair<std::int32_t, std::string>, std::int32_t> decoratorValues;
    // Names whose writes the game refuses: the write answers false and nothing is kept.
    std::set<std::string> refusedDecoratorWrites;
};

// The next random integer in [low, high), as the game's range function answers.
std::int32_t nextRandom(CoreState& core, std::int32_t low, std::int32_t high);

} // namespace sim
