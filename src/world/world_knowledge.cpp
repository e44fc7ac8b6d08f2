/*
 * Builds a fixed table of eight towns on construction and answers which of them lies nearest to a
 * position. One list owns the towns, while a map from signed district key to town points into it,
 * and several keys may lead to the same town. The search walks the map, not the list, so a town
 * without a district entry would never be found.
 */
#include "world/world_knowledge.h"

#include "facade/world.h"

namespace rs {

namespace {
constexpr std::int32_t key(std::uint32_t value) {
    // Keys with the top bit set turn negative: 0xA51AF855 becomes -1524959147.
    return static_cast<std::int32_t>(value);
}
} // namespace

WorldKnowledge::WorldKnowledge() {
    auto town = [&](const char* name, std::uint32_t district, float x, float y, float z) {
        // Held by pointer, so the addresses handed out stay valid when the list grows.
        towns_.push_back(std::make_unique<Town>(Town{key(district), Position{x, y, z}, name}));
        return towns_.back().get();
    };
    const Town* tumbleweed = town("Tumbleweed", 0xA51AF855, -5517.375f, -2936.821f, -2.219434f);
    const Town* valentine = town("Valentine", 0x1B6880B3, -231.3357f, 703.2683f, 113.7415f);
    const Town* annesburg = town("Annesburg", 0x00704B67, 2904.366f, 1248.808f, 44.87448f);
    const Town* strawberry = town("Strawberry", 0x197DEE02, -1731.426f, -412.8995f, 154.8678f);
    const Town* rhodes = town("Rhodes", 0x79FF6291, 1232.205f, -1251.088f, 73.67763f);
    const Town* saintDenis = town("Saint Denis", 0xD25EC74F, 2328.742f, -1096.286f, 44.7446f);
    const Town* blackwater = town("Blackwater", 0x3EC4B1F5, -798.9842f, -1247.722f, 43.42519f);
    const Town* armadillo = town("Armadillo", 0xD39FE932, -3665.947f, -2612.442f, -14.08434f);

    const std::pair<std::uint32_t, const Town*> districts[] = {
        {0x1B6880B3, valentine},  {0xE3CDCF62, valentine},  {0x07D4FF5F, valentine}, {0x79FF6291, rhodes},
        {0xD25EC74F, saintDenis}, {0x3EC4B1F5, blackwater}, {0xD39FE932, armadillo}, {0xA51AF855, tumbleweed},
        {0x8016C23F, tumbleweed}, {0x00704B67, annesburg},  {0x7EBD16BD, annesburg}, {0x8BECCBA3, annesburg},
        {0x197DEE02, strawberry}, {0x3108C492, strawberry},
    };
    for (const auto& [district, t] : districts)
        townsByDistrict_.emplace(key(district), t);
}

const Town* WorldKnowledge::nearestTown(const Position& q) const {
    const Town* best = nullptr;
    float bestDistance = 9999.0f;
    for (const auto& [district, town] : townsByDistrict_) {
        const float d = distanceBetweenPositions(q, town->centre);
        // Strictly less, so meeting a town again under another key changes nothing, and a tie
        // keeps the first in key order.
        if (d < bestDistance) {
            best = town;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace rs
