// Short readable descriptions of entities for trace notes.
#pragma once

#include "sim/entity_state.h"

#include <cstdio>
#include <string>

namespace sim {

// The casts spell out the promotion to double that a variadic call makes anyway. Text beyond 95
// characters is cut off.
inline std::string formatPosition(const Position& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

// The player is tested first because its entity is a ped too and would otherwise read as one. An
// unknown handle yields text, not a failure.
inline std::string describeEntity(const EntityState& s, std::int32_t handle) {
    if (handle == s.playerHandle) return "the player";
    const Entity* e = s.find(handle);
    if (e == nullptr) return "no entity " + std::to_string(handle);
    return std::string(e->kind == EntityKind::Ped ? "ped " : "object ") + std::to_string(handle) + " " +
           s.names.describe(e->model);
}

} // namespace sim
