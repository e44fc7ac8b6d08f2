// The player on foot: walking at a speed and heading, or towards a point where they stop, stood on
// the ground as they go. A driver or test steers it; it stands still while the player performs a
// task sequence or a scenario (the task moves the player then).
#pragma once

#include "host/position.h"

#include <optional>

namespace sim {

class Game;
struct Entity;
struct EntityState;

struct PlayerMotion {
    float speed = 0.0f;             // m/s; 0 stands
    float heading = 0.0f;           // degrees, 0 faces +y
    std::optional<Position> target; // walking there (x, y), stopping on arrival
    float arriveWithin = 0.05f;

    void walk(float metresPerSecond, float headingDegrees);
    void walkTo(float x, float y, float metresPerSecond);
    void stop();
    bool moving() const { return speed > 0.0f; }
    bool arrived() const { return !moving() && !target; }
};

// Heading (degrees, 0 faces +y) from a position towards x, y.
float headingTowards(const Position& from, float x, float y);
// Moves e at most `metres` towards (x, y), facing where it goes and stood on the ground; true once
// it is within `within` of the point.
bool stepTowards(EntityState& world, Entity& e, float x, float y, float metres, float within);

} // namespace sim
