// Position arithmetic, distances, directions and ground height.
#include "facade/world.h"

#include "core/process.h"
#include "host/ops/entities.h"
#include "host/ops/map.h"
#include "host/ops/math.h"

#include <cmath>

namespace rs {

Position makePosition(float x, float y, float z) {
    return Position{x, y, z};
}

Position scalePosition(const Position& v, float s) {
    return Position{v.x * s, v.y * s, v.z * s};
}

Position addPositions(const Position& a, const Position& b) {
    return Position{a.x + b.x, a.y + b.y, a.z + b.z};
}

Position subtractPositions(const Position& a, const Position& b) {
    return Position{a.x - b.x, a.y - b.y, a.z - b.z};
}

float clampFloat(float v, float lo, float hi) {
    // Written out rather than std::max/min so that a NaN falls to lo instead of passing through.
    const float low = v > lo ? v : lo;
    return low < hi ? low : hi;
}

Position entityPosition(std::int32_t entity) {
    ProcessState& p = process();
    if (entity == 0 || entity != p.playerPed) return ops::entityCoordinates(entity, 1, 0);
    auto& player = p.playerPosition;
    if (!player.current() || player.value().ped != entity)
        player.remember({entity, ops::entityCoordinates(entity, 1, 0)});
    return player.value().at;
}

Position playerPosition() {
    return entityPosition(process().playerPed);
}

float distanceBetweenPositions(const Position& a, const Position& b) {
    // What the host answers, worked out here: the differences in single precision, the root of
    // their squares rounded to single precision. The square of a float is exact in double, so
    // the host's answer comes out bit for bit, and no "within reach" edge moves.
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float distanceBetweenEntities(std::int32_t a, std::int32_t b) {
    const Position pa = entityPosition(a);
    const Position pb = entityPosition(b);
    return distanceBetweenPositions(pa, pb);
}

float distanceToPosition(std::int32_t entity, const Position& p) {
    return distanceBetweenPositions(entityPosition(entity), p);
}

Position forwardDirection(std::int32_t entity) {
    return ops::entityForwardVector(entity);
}

Position rightDirection(std::int32_t entity) {
    const Position rotation = ops::entityRotation(entity, 2);
    constexpr double k = 0.017453292519943295;
    const double ry = static_cast<double>(rotation.y) * k;
    const double rz = static_cast<double>(rotation.z) * k;
    return Position{static_cast<float>(std::cos(-rz) * std::cos(ry)),
                    static_cast<float>(std::sin(rz) * std::cos(ry)), static_cast<float>(std::sin(-ry))};
}

Position groundPosition(const Position& p) {
    // The host writes the height only when it finds ground; without ground the point keeps its own.
    float height = p.z;
    ops::groundHeightBelow(p, &height, 0);
    return Position{p.x, p.y, height};
}

} // namespace rs
