/*
 * Turns stored steering into movement, one frame at a time. walk, walkTo and stop only record
 * speed, heading and target; movePlayer, registered for the Advance phase, reads them and moves
 * the player entity, using stepTowards when a target is set.
 */
#include "sim/player_motion.h"

#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/task_state.h"

#include <cmath>

namespace sim {

void PlayerMotion::walk(float metresPerSecond, float headingDegrees) {
    speed = metresPerSecond > 0.0f ? metresPerSecond : 0.0f;
    heading = normaliseHeading(headingDegrees);
    target.reset();
}

// With a speed of 0 or less the target is kept but nothing moves, so arrived() stays false while
// it remains.
void PlayerMotion::walkTo(float x, float y, float metresPerSecond) {
    speed = metresPerSecond > 0.0f ? metresPerSecond : 0.0f;
    target = Position{x, y, 0.0f};
}

void PlayerMotion::stop() {
    speed = 0.0f;
    target.reset();
}

// A point due +x gives atan2(-1, 0), which is -90 degrees before normalising.
float headingTowards(const Position& from, float x, float y) {
    const double dx = static_cast<double>(x) - from.x, dy = static_cast<double>(y) - from.y;
    // The forward vector of heading h is (-sin h, cos h).
    return normaliseHeading(static_cast<float>(std::atan2(-dx, dy) * 57.29577951308232));
}

bool stepTowards(EntityState& world, Entity& e, float x, float y, float metres, float within) {
    const double dx = static_cast<double>(x) - e.position.x, dy = static_cast<double>(y) - e.position.y;
    const double left = std::sqrt(dx * dx + dy * dy);
    // Returning here also keeps a zero distance out of the division below.
    if (left <= within) return true;
    e.heading = headingTowards(e.position, x, y);
    // Capped so a step cannot overshoot: with 0.10 m left, metres 0.06 and within 0.05, 0.04 m
    // remains and the call returns true.
    const double go = left <= metres ? left : metres;
    const float nx = static_cast<float>(e.position.x + dx / left * go);
    const float ny = static_cast<float>(e.position.y + dy / left * go);
    e.position = Position{nx, ny, world.terrain.groundHeight(nx, ny).value_or(e.position.z)};
    return left - go <= within;
}

namespace {

void movePlayer(Game& g) {
    PlayerMotion& m = g.state<PlayerMotion>();
    if (!m.moving()) return;
    EntityState& world = entities(g);
    const Activity* busy = g.state<TaskState>().activityOf(world.playerHandle);
    // Steering is left untouched, so an interrupted walk resumes afterwards.
    if (busy != nullptr && (busy->kind == Activity::Kind::Sequence || busy->kind == Activity::Kind::Scenario))
        return;
    Entity& player = world.player();
    const float metres = m.speed * static_cast<float>(g.frameMs()) / 1000.0f;
    if (m.target) {
        if (stepTowards(world, player, m.target->x, m.target->y, metres, m.arriveWithin)) m.stop();
        return;
    }
    const Position ahead = rotateByHeading(Position{0.0f, metres, 0.0f}, m.heading);
    player.heading = m.heading;
    const float nx = player.position.x + ahead.x, ny = player.position.y + ahead.y;
    // Where the terrain has no height, the old z is kept.
    player.position = Position{nx, ny, world.terrain.groundHeight(nx, ny).value_or(player.position.z)};
}

const FrameSystem walking{FramePhase::Advance, 0, movePlayer};

} // namespace
} // namespace sim
