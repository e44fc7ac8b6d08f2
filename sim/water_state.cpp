/*
 * Models rivers as straight strips with a sloping bed, one beside each numbered spot, and answers
 * how deep the water is at a point or where a wanted depth lies. The constructor builds them from
 * the table with riverPast; placeSpot and removeSpot change the set later, keeping rivers, placed
 * and removed in step. Depth questions turn a point into river coordinates with across and then
 * use the bed profile, bedDepth one way and inFromBank the other. waterDepthAt puts the terrain's
 * own pools before the rivers.
 */
#include "sim/water_state.h"

#include "sim/entity_state.h"
#include "sim/game.h"

#include <cmath>

namespace sim {

namespace {

struct Spot {
    Position stand;
    float heading;
    Position bucket;
};

// The fourteen spots of the game's prospecting activity, numbered 1 to 14 in this order.
const Spot spots[] = {
    {{-1953.83f, 606.274f, 115.367f}, 90.0f, {-1958.1f, 607.196f, 114.411f}},
    {{-417.302f, 58.4892f, 41.7972f}, 180.0f, {-419.855f, 58.9458f, 40.6622f}},
    {{-700.536f, -784.574f, 41.8753f}, 90.0f, {-702.68f, -787.588f, 40.9277f}},
    {{-1965.74f, -1107.14f, 74.9902f}, 180.0f, {-1964.79f, -1110.95f, 74.0257f}},
    {{-2599.17f, -1481.75f, 145.978f}, 270.0f, {-2602.21f, -1482.54f, 144.951f}},
    {{-5971.69f, -3791.47f, -29.9131f}, 90.0f, {-5974.59f, -3793.3f, -30.9875f}},
    {{2494.49f, 1814.74f, 86.0555f}, 270.0f, {2492.02f, 1813.93f, 85.0631f}},
    {{1334.84f, 623.045f, 87.2585f}, 180.0f, {1337.84f, 620.904f, 86.1596f}},
    {{1559.31f, 1373.28f, 146.189f}, 90.0f, {1562.67f, 1374.29f, 145.062f}},
    {{-56.547f, 1576.23f, 113.141f}, 180.0f, {-54.8905f, 1579.09f, 112.124f}},
    {{1201.0f, -560.634f, 68.9005f}, 270.0f, {1203.68f, -560.01f, 68.4699f}},
    {{2355.81f, -205.396f, 41.8267f}, 0.0f, {2359.93f, -206.002f, 41.3553f}},
    {{483.894f, -719.395f, 41.7643f}, 90.0f, {487.482f, -717.371f, 40.9896f}},
    {{925.632f, -2106.58f, 41.1294f}, 0.0f, {925.667f, -2102.65f, 40.9132f}},
};
constexpr int spotCount = static_cast<int>(sizeof spots / sizeof spots[0]);
// Half the length of a river in metres, so one runs 80 m, centred beside its spot.
constexpr float halfLength = 40.0f;

// Where p lies across a river: along the centre line (0..length) and signed distance from it.
struct Across {
    double along = 0, side = 0, length = 0;
    double ux = 0, uy = 0; // along the river
};

// Projects the point onto the river's direction and its left-hand normal. For a river from (0, 0)
// to (0, 80), the point (-3, 10) gives along 10 and side 3. The ends must differ, as the length is
// divided by.
Across across(const River& r, float x, float y) {
    Across a;
    const double dx = r.to.x - r.from.x, dy = r.to.y - r.from.y;
    a.length = std::sqrt(dx * dx + dy * dy);
    a.ux = dx / a.length;
    a.uy = dy / a.length;
    const double px = x - r.from.x, py = y - r.from.y;
    a.along = px * a.ux + py * a.uy;
    a.side = px * -a.uy + py * a.ux; // left of the direction of flow is positive
    return a;
}

constexpr double shelfDepth = 0.06;

// Depth `in` metres in from the bank (negative: on the bank side of it).
float bedDepth(const River& r, double in) {
    if (in <= 0.0) return 0.0f;
    if (in < r.shelf) return static_cast<float>(shelfDepth * in / r.shelf);
    // Past the shelf the bed falls evenly to the centre line, where v is 1. With a deepest of
    // 1.05, halfway there gives 0.06 + 0.99 * 0.5 = 0.555.
    const double v = std::fmin((in - r.shelf) / (r.halfWidth - r.shelf), 1.0);
    return static_cast<float>(shelfDepth + (r.deepest - shelfDepth) * v);
}

// How far in from the bank the bed is `depth` deep (0 < depth < deepest).
double inFromBank(const River& r, float depth) {
    // The inverse of bedDepth, branch for branch; a change to one profile needs the same change in
    // the other, or pointOfDepth returns places of the wrong depth.
    if (depth < shelfDepth) return depth / shelfDepth * r.shelf;
    return r.shelf + (depth - shelfDepth) / (r.deepest - shelfDepth) * (r.halfWidth - r.shelf);
}

} // namespace

// Reads the built-in table only: a spot moved by placeSpot or dropped by removeSpot still gives
// its first place here. standOf follows those changes.
Position Rivers::spotStand(int spot) {
    return spot >= 1 && spot <= spotCount ? spots[spot - 1].stand : Position{};
}

float Rivers::spotHeading(int spot) {
    return spot >= 1 && spot <= spotCount ? spots[spot - 1].heading : 0.0f;
}

namespace {

// The river past a spot, on the side away from its bucket.
River riverPast(int n, const Spot& s) {
    const Position right = rotateByHeading(Position{1.0f, 0.0f, 0.0f}, s.heading);
    const Position ahead = rotateByHeading(Position{0.0f, 1.0f, 0.0f}, s.heading);
    // The offset to the bucket measured along the right-hand direction: positive means the bucket
    // is on the right, so the river goes to the left.
    const float towardsBucket = (s.bucket.x - s.stand.x) * right.x + (s.bucket.y - s.stand.y) * right.y;
    const float side = towardsBucket > 0.0f ? -1.0f : 1.0f;
    const float halfWidth = 5.5f + 1.5f * static_cast<float>(n % 2);
    // Distance from the stand to the centre line. Taking off halfWidth leaves 3.5, 5 or 6.5 m of
    // dry ground before the bank: spot 1 has halfWidth 7 and offset 12, so 5 m.
    const float offset = halfWidth + 3.5f + 1.5f * static_cast<float>(n % 3);
    const float cx = s.stand.x + right.x * side * offset, cy = s.stand.y + right.y * side * offset;
    River r;
    r.spot = n;
    // The river runs parallel to the spot's heading.
    r.from = Position{cx - ahead.x * halfLength, cy - ahead.y * halfLength, 0.0f};
    r.to = Position{cx + ahead.x * halfLength, cy + ahead.y * halfLength, 0.0f};
    r.halfWidth = halfWidth;
    // Between 0.9 and 1.35 m, by the spot number.
    r.deepest = 0.9f + 0.15f * static_cast<float>(n % 4);
    return r;
}

} // namespace

Rivers::Rivers() {
    for (int n = 1; n <= spotCount; ++n)
        rivers.push_back(riverPast(n, spots[n - 1]));
}

std::optional<Position> Rivers::standOf(int spot) const {
    // The order matters: a removed spot must not fall through to the table, and a placed one must
    // win over its table entry.
    for (const int n : removed)
        if (n == spot) return std::nullopt;
    for (const Placed& p : placed)
        if (p.spot == spot) return p.stand;
    if (spot >= 1 && spot <= spotCount) return spots[spot - 1].stand;
    return std::nullopt;
}

void placeSpot(Game& game, int spot, const Position& stand, float heading, const Position& bucket) {
    Rivers& rivers = game.state<Rivers>();
    // Old entries go first, so placing a spot again moves it rather than adding a second river,
    // and a removed spot comes back.
    std::erase_if(rivers.rivers, [&](const River& r) { return r.spot == spot; });
    std::erase_if(rivers.placed, [&](const Rivers::Placed& p) { return p.spot == spot; });
    std::erase(rivers.removed, spot);
    rivers.rivers.push_back(riverPast(spot, Spot{stand, heading, bucket}));
    rivers.placed.push_back({spot, stand});
    entities(game).terrain.levels.push_back({stand.x, stand.y, stand.z});
}

void removeSpot(Game& game, int spot) {
    Rivers& rivers = game.state<Rivers>();
    std::erase_if(rivers.rivers, [&](const River& r) { return r.spot == spot; });
    std::erase_if(rivers.placed, [&](const Rivers::Placed& p) { return p.spot == spot; });
    // The table still knows spots 1 to 14, so this note is what makes standOf return nothing for
    // them.
    rivers.removed.push_back(spot);
}

float Rivers::depthAt(float x, float y) const {
    float depth = 0.0f;
    for (const River& r : rivers) {
        const Across a = across(r, x, y);
        if (a.along < 0 || a.along > a.length) continue;
        // The distance in from the nearer bank; outside the strip it is negative and bedDepth
        // gives 0.
        const float here = bedDepth(r, r.halfWidth - std::fabs(a.side));
        // Where rivers overlap the deepest counts; depths are not added up.
        if (here > depth) depth = here;
    }
    return depth;
}

std::optional<Position> Rivers::pointOfDepth(const Position& near, float depth, float searchRadius) const {
    std::optional<Position> best;
    // Starting from the search radius rules out points beyond it without a further test.
    double bestDistance = searchRadius;
    for (const River& r : rivers) {
        // A river never deeper than asked has no such point, and inFromBank is valid only between
        // these limits.
        if (depth <= 0.0f || depth >= r.deepest) continue;
        const Across a = across(r, near.x, near.y);
        const double fromCentre = r.halfWidth - inFromBank(r, depth);
        // Stays 1 m clear of both ends, so the point lies within the stretch where depthAt finds
        // water.
        const double along = std::fmin(std::fmax(a.along, 1.0), a.length - 1.0);
        // Keeps to the half of the river that near is on, which is the closer of the two matching
        // lines.
        const double side = a.side < 0 ? -fromCentre : fromCentre;
        // Turns river coordinates back into world ones, the reverse of across: along 10 and side 3
        // on the northward river from (0, 0) give (-3, 10).
        const double x = r.from.x + a.ux * along - a.uy * side, y = r.from.y + a.uy * along + a.ux * side;
        const double distance = std::hypot(x - near.x, y - near.y);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = Position{static_cast<float>(x), static_cast<float>(y), 0.0f};
        }
    }
    return best;
}

float waterDepthAt(Game& game, float x, float y) {
    const Terrain& terrain = entities(game).terrain;
    // Inside a pool the terrain's depth is final, even if a river crosses it.
    for (const Terrain::Water& pool : terrain.water)
        if (std::hypot(x - pool.x, y - pool.y) < pool.radius) return terrain.waterDepth(x, y);
    return game.state<Rivers>().depthAt(x, y);
}

} // namespace sim
