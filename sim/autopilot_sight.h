// What the autopilot's two halves (sim/autopilot.cpp, sim/autopilot_holdup.cpp) share: its
// pace and the way it reads distances and the prompts on screen.
#pragma once

#include "host/position.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/prompt_state.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace sim::autopilot {

inline constexpr float walkSpeed = 1.5f;  // m/s about the station
inline constexpr float runSpeed = 5.0f;   // m/s over longer ways
inline constexpr float runBeyond = 20.0f; // metres: farther than this the player runs
inline constexpr float leaveDistance = 300.0f;
inline constexpr std::uint32_t pressMs = 200; // a press as a player makes it: a few frames down
inline constexpr std::uint32_t keyF2 = 113, keyZ = 90;
inline constexpr std::uint32_t retryMs = 4000; // an action that shows no effect this long is tried again

inline bool reached(std::uint32_t now, std::uint32_t at) {
    return static_cast<std::int32_t>(now - at) >= 0;
}

inline float planeDistance(const Position& a, const Position& b) {
    return static_cast<float>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// `from` moved `metres` towards `to` in the plane (away from it for negative metres).
inline Position along(const Position& from, const Position& to, float metres) {
    const float d = planeDistance(from, to);
    if (d <= 0.0f) return from;
    return Position{from.x + (to.x - from.x) / d * metres, from.y + (to.y - from.y) / d * metres, from.z};
}

inline const Prompts::Shown* onScreen(Game& game, const std::string& label) {
    return game.state<Prompts>().lastFrame().prompt(label);
}

inline const Prompts::Shown* enabledOnScreen(Game& game, const std::string& label) {
    const Prompts::Shown* p = onScreen(game, label);
    return p != nullptr && p->enabled ? p : nullptr;
}

// The nearest object of a model standing in the world (not in anyone's hand), or null.
inline const Entity* nearestObject(Game& game, const char* model, const Position& from) {
    EntityState& world = entities(game);
    const std::uint32_t hash = joaat(model);
    const Entity* best = nullptr;
    for (const auto& [handle, e] : world.entities)
        if (e.kind == EntityKind::Object && e.model == hash && e.attachedTo == 0 &&
            (best == nullptr || planeDistance(e.position, from) < planeDistance(best->position, from)))
            best = &e;
    return best;
}

} // namespace sim::autopilot
