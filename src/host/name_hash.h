// The game's hash of a name, the value `ops::nameHash` answers, worked out here: names written
// in the source are hashed by the compiler, other constant names once where they are used,
// never by a host call per frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace rs {

// One byte at a time, ASCII letters folded to lower case as the game folds them.
constexpr std::uint32_t nameHashOf(std::string_view name) {
    std::uint32_t h = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        h += (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

// For a name written in the source: always worked out at compile time.
consteval std::uint32_t constantHash(std::string_view name) {
    return nameHashOf(name);
}

static_assert(constantHash("provision_pebble") == static_cast<std::uint32_t>(-282727409));
static_assert(constantHash("PROVISION_PEBBLE") == constantHash("provision_pebble"));

} // namespace rs
